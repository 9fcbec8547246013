#include "state/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "platform/float_text.h"

namespace {

// The digits of `digits` placed so that they end just before `end`, with ","
// between groups of three counted from the right; returns where they start.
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

// The two digits of each number below 100, "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Likewise for the digits of `value`, a group of three at a time.
char* GroupedBefore(char* end, std::uint64_t value) {
  for (; value >= 1000; value /= 1000) {
    const auto group = static_cast<unsigned>(value % 1000);
    const char* pair = &kDigitPairs[2 * (group % 100)];
    end -= 4;
    end[0] = ',';
    end[1] = static_cast<char>('0' + group / 100);
    end[2] = pair[0];
    end[3] = pair[1];
  }
  const auto last = static_cast<unsigned>(value);
  if (last >= 10) {
    const char* pair = &kDigitPairs[2 * (last % 100)];
    *--end = pair[1];
    *--end = pair[0];
    if (last >= 100) *--end = static_cast<char>('0' + last / 100);
  } else {
    *--end = static_cast<char>('0' + last);
  }
  return end;
}

// Writes the whole number `rounded` with its group separators.
void WriteWholeNumber(std::string& text, double rounded) {
  // At most 309 digits, 102 separators and a sign.
  char grouped[412];
  char* const end = grouped + sizeof grouped;
  // Whole numbers below 2^64 convert exactly as integers, the common and cheap
  // case; larger ones print every digit of their exact value.
  const double magnitude = std::fabs(rounded);
  char* start = magnitude < 18446744073709551616.0
                    ? GroupedBefore(end, static_cast<std::uint64_t>(magnitude))
                    : GroupedBefore(end, platform::FixedText(magnitude, 0));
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
  Remember(text, value);
}

void NumberText::WriteCount(engine::Text* text, int count, const char* prefix) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  text->text.Edit().assign(prefix).append(digits, static_cast<std::size_t>(end - digits));
  Remember(text, count);
}

void NumberText::CopyFrom(engine::Text* text, const NumberText& source) {
  OverwriteText(text->text.Edit(), source.text_->text.get());
  Remember(text, source.value_);
}
