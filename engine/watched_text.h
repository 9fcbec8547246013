// A widget's drawn text. It holds either characters, or a number kept as a
// number (a plain decimal after a fixed prefix, or a "#,##0" whole number) and
// turned into characters only when something reads the text: a tile or figure
// rewritten several times before a frame draws it formats its number once, or
// never. Read and written on the screen thread only: reading a number's
// characters writes them into the text's own storage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/look_revision.h"

namespace engine {

class WatchedText {
 public:
  WatchedText() = default;
  WatchedText(const WatchedText&) = delete;
  WatchedText& operator=(const WatchedText&) = delete;

  // Writing characters other than the shown ones is a change of look.
  WatchedText& operator=(std::string_view chars);
  WatchedText& operator=(const std::string& chars) { return *this = std::string_view(chars); }
  WatchedText& operator=(const char* chars) { return *this = std::string_view(chars); }

  // Shows `prefix` followed by `value` in decimal digits, "-" before a negative one.
  // The same number after the same prefix again costs a comparison.
  void ShowDecimal(int value, std::string_view prefix = {}) {
    if (!Shows(Form::kDecimal, value, prefix)) ShowNumber(Form::kDecimal, value, prefix);
  }
  // Shows `value` in the format "#,##0" (engine::WholeNumberBefore).
  void ShowWholeNumber(double value) {
    if (!Shows(Form::kWholeNumber, value, {})) ShowNumber(Form::kWholeNumber, value, {});
  }

  void clear() {
    if (empty()) return;
    chars_.clear();
    stale_ = false;
    form_ = Form::kChars;
    Changed();
  }
  // The characters to rewrite in place; counts as a change.
  std::string& Edit();

  const std::string& get() const {
    if (stale_) WriteNumber();
    return chars_;
  }
  operator const std::string&() const { return get(); }  // NOLINT: reads as the plain field
  bool empty() const { return form_ == Form::kChars && chars_.empty(); }
  // Moves on with every change of the text; the same count, the same characters.
  std::uint64_t revision() const { return revision_; }

  friend bool operator==(const WatchedText& a, std::string_view b) { return a.get() == b; }
  friend std::ostream& operator<<(std::ostream& out, const WatchedText& t) {
    return out << t.get();
  }

 private:
  enum class Form : std::uint8_t { kChars, kDecimal, kWholeNumber };

  // Numbers compare by their bits: a NaN shown again is no change.
  bool Shows(Form form, double value, std::string_view prefix) const {
    return form_ == form && WordOf<std::uint64_t>(number_) == WordOf<std::uint64_t>(value) &&
           HasPrefix(prefix);
  }
  bool HasPrefix(std::string_view prefix) const {
    return prefix_.size() == prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), prefix_.begin());
  }
  void ShowNumber(Form form, double value, std::string_view prefix);
  void WriteNumber() const;
  void Changed() {
    ++revision_;
    MarkLookChanged();
  }

  // The characters; for a number, those written on the last read, stale once
  // the number has changed since.
  mutable std::string chars_;
  mutable bool stale_ = false;
  Form form_ = Form::kChars;
  // A decimal's prefix, and the number itself.
  std::string prefix_;
  double number_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
