// Number texts shown to the player.
#pragma once

#include <string>
#include <string_view>

#include "engine/look_revision.h"

// `value` in the format "#,##0": rounded to a whole number, halves away from zero,
// with "," between groups of three digits (1234567.4 gives "1,234,567").
std::string FormatNumber(double value);
// Writes FormatNumber(`value`) into `text`, reusing its storage.
void WriteNumber(std::string& text, double value);
// Replaces `text` with `chars`, in place when the length stays. Inline, and by
// the character for texts of a few characters: every number and tile text of a
// turn goes through it.
inline void OverwriteText(std::string& text, std::string_view chars) {
  if (text.size() != chars.size()) {
    text.assign(chars);
    return;
  }
  char* to = text.data();
  for (const char c : chars) *to++ = c;
}

// Likewise for a drawn text, which changes its look only when the characters differ.
inline void OverwriteText(engine::Watched<std::string>& text, std::string_view chars) {
  const std::string& shown = text.get();
  if (shown.size() == chars.size()) {
    std::size_t same = 0;
    while (same < chars.size() && shown[same] == chars[same]) ++same;
    if (same == chars.size()) return;
  }
  OverwriteText(text.Edit(), chars);
}

namespace engine {
class Text;
}

// A text that shows one number and is rewritten only when that number changes,
// so that refreshing every figure after each step of a turn stays cheap.
class NumberText {
 public:
  // Shows `value` in the "#,##0" format on `text` (none: nothing).
  void Show(engine::Text* text, double value) {
    if (text && !Showing(text, value)) Write(text, value);
  }
  // Shows `value` as Show does, copying the characters `source` wrote when it
  // shows the same number: a figure that follows another formats it once.
  void ShowLike(engine::Text* text, const NumberText& source, double value) {
    if (!text || Showing(text, value)) return;
    if (source.Showing(source.text_, value)) {
      CopyFrom(text, source);
    } else {
      Write(text, value);
    }
  }
  // Shows `prefix` followed by `count` in decimal digits on `text` (none: nothing).
  void ShowCount(engine::Text* text, int count, const char* prefix = "") {
    if (text && !Showing(text, count)) WriteCount(text, count, prefix);
  }

 private:
  bool Showing(const engine::Text* text, double value) const {
    return shown_ && text_ == text && value_ == value;
  }
  void Remember(const engine::Text* text, double value) {
    text_ = text;
    value_ = value;
    shown_ = true;
  }
  void Write(engine::Text* text, double value);
  void WriteCount(engine::Text* text, int count, const char* prefix);
  void CopyFrom(engine::Text* text, const NumberText& source);

  const engine::Text* text_ = nullptr;
  bool shown_ = false;
  double value_ = 0;
};
