#include "state/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/node.h"
#include "platform/float_text.h"

namespace {

// Copies `digits` so that they end just before `end`, with "," between groups
// of three counted from the right; returns where the copy starts.
char* GroupedBefore(char* end, std::string_view digits) {
  for (std::size_t left = digits.size(), inGroup = 0; left > 0; --left, ++inGroup) {
    if (inGroup == 3) {
      *--end = ',';
      inGroup = 0;
    }
    *--end = digits[left - 1];
  }
  return end;
}

// Writes the whole number `rounded` with its group separators.
void WriteWholeNumber(std::string& text, double rounded) {
  // Whole numbers below 2^63 convert exactly as integers, the common and cheap
  // case; larger ones (at most 309 digits) print every digit of their exact value.
  const double magnitude = std::fabs(rounded);
  char digits[20];
  std::string exact;
  std::string_view shown;
  if (magnitude < 9223372036854775808.0) {
    const char* end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(magnitude)).ptr;
    shown = {digits, static_cast<std::size_t>(end - digits)};
  } else {
    exact = platform::FixedText(magnitude, 0);
    shown = exact;
  }
  char grouped[420];
  char* const end = grouped + sizeof grouped;
  char* start = GroupedBefore(end, shown);
  if (rounded < 0) *--start = '-';
  OverwriteText(text, {start, static_cast<std::size_t>(end - start)});
}

}  // namespace

void WriteNumber(std::string& text, double value) {
  if (std::isnan(value)) {
    text = "NaN";
  } else if (std::isinf(value)) {
    text = value > 0 ? "Infinity" : "-Infinity";
  } else {
    WriteWholeNumber(text, std::round(value));
  }
}

std::string FormatNumber(double value) {
  std::string text;
  WriteNumber(text, value);
  return text;
}

void NumberText::Write(engine::Text* text, double value) {
  WriteNumber(text->text.Edit(), value);
  text_ = text;
  value_ = value;
  shown_ = true;
}

void NumberText::WriteCount(engine::Text* text, int count, const char* prefix) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  text->text.Edit().assign(prefix).append(digits, static_cast<std::size_t>(end - digits));
  text_ = text;
  value_ = count;
  shown_ = true;
}
