// Number texts shown to the player.
#pragma once

#include <string>

// `value` in the format "#,##0": rounded to a whole number, halves away from zero,
// with "," between groups of three digits (1234567.4 gives "1,234,567").
std::string FormatNumber(double value);
// Writes FormatNumber(`value`) into `text`, reusing its storage.
void WriteNumber(std::string& text, double value);

namespace engine {
class Text;
}

// A text that shows one number and is rewritten only when that number changes,
// so that refreshing every figure after each step of a turn stays cheap.
class NumberText {
 public:
  // Shows `value` in the "#,##0" format on `text` (none: nothing).
  void Show(engine::Text* text, double value);
  // Shows `prefix` followed by `count` in decimal digits on `text` (none: nothing).
  void ShowCount(engine::Text* text, int count, const char* prefix = "");

 private:
  const engine::Text* text_ = nullptr;
  bool shown_ = false;
  double value_ = 0;
};
