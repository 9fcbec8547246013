#include "engine/number_chars.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/float_text.h"

namespace engine {
namespace {

char* CopiedBefore(char* end, std::string_view chars) {
  for (std::size_t left = chars.size(); left > 0; --left) *--end = chars[left - 1];
  return end;
}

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

// The digits of `value` below 1000, without leading zeros.
char* SmallBefore(char* end, unsigned value) {
  if (value < 10) {
    *--end = static_cast<char>('0' + value);
    return end;
  }
  const char* pair = &kDigitPairs[2 * (value % 100)];
  *--end = pair[1];
  *--end = pair[0];
  if (value >= 100) *--end = static_cast<char>('0' + value / 100);
  return end;
}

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
  return SmallBefore(end, static_cast<unsigned>(value));
}

}  // namespace

char* DecimalBefore(char* end, int value) {
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  for (; magnitude >= 100; magnitude /= 100) {
    const char* pair = &kDigitPairs[2 * (magnitude % 100)];
    *--end = pair[1];
    *--end = pair[0];
  }
  end = SmallBefore(end, magnitude);
  if (value < 0) *--end = '-';
  return end;
}

char* WholeNumberBefore(char* end, double value) {
  if (std::isnan(value)) return CopiedBefore(end, "NaN");
  if (std::isinf(value)) return CopiedBefore(end, value > 0 ? "Infinity" : "-Infinity");
  const double rounded = std::round(value);
  // Whole numbers below 2^64 convert exactly as integers, the common and cheap
  // case; larger ones print every digit of their exact value.
  const double magnitude = std::fabs(rounded);
  char* start = magnitude < 18446744073709551616.0
                    ? GroupedBefore(end, static_cast<std::uint64_t>(magnitude))
                    : GroupedBefore(end, platform::FixedText(magnitude, 0));
  if (rounded < 0) *--start = '-';
  return start;
}

}  // namespace engine
