#include "state/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/node.h"
#include "platform/float_text.h"

namespace {

// Writes the whole number `rounded` with its group separators.
void WriteWholeNumber(std::string& text, double rounded) {
  // Every whole double has at most 309 digits.
  char digits[320];
  char* const last = digits + sizeof digits;
  // Whole numbers below 2^63 convert exactly as integers, the common and cheap
  // case; larger ones print every digit of their exact value.
  const double magnitude = std::fabs(rounded);
  const char* end = nullptr;
  if (magnitude < 9223372036854775808.0) {
    end = std::to_chars(digits, last, static_cast<std::int64_t>(magnitude)).ptr;
  } else {
    const std::string exact = platform::FixedText(magnitude, 0);
    end = std::copy(exact.begin(), exact.end(), digits);
  }
  char grouped[sizeof digits + sizeof digits / 3 + 1];
  char* out = grouped;
  if (rounded < 0) *out++ = '-';
  // The first group holds one to three digits, every later one three.
  const char* digit = digits;
  for (auto group = (end - digits - 1) % 3 + 1;; group = 3) {
    for (; group > 0; --group) *out++ = *digit++;
    if (digit == end) break;
    *out++ = ',';
  }
  OverwriteText(text, {grouped, static_cast<std::size_t>(out - grouped)});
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
