#include "platform/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform {
namespace portable {
namespace {

// A positive decimal: digits d0 d1 ... (no trailing zero) times 10^(exponent - count + 1),
// that is d0.d1... x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

std::string ScientificText(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

std::string PrintfFixed(double value, int precision) {
  const int size = std::snprintf(nullptr, 0, "%.*f", precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  text.pop_back();
  return text;
}

// `d`, the shortest decimal of `value`, in fixed notation. A whole number that would
// end in padding zeros is written with every digit of its exact value instead, as
// the standard library does.
std::string FixedNotation(const Decimal& d, double value) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (d.exponent >= count - 1) return PrintfFixed(value, 0);
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

void StripTrailingZeros(Decimal& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// `value` (positive, finite) correctly rounded to `count` significant digits.
Decimal Rounded(double value, int count) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  Decimal d;
  for (const char* c = text; *c && *c != 'e'; ++c) {
    if (*c != '.') d.digits += *c;
  }
  d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  return d;
}

// The next decimal of the same digit count up (or down) from `d`.
Decimal Neighbour(const Decimal& d, bool up) {
  const int count = static_cast<int>(d.digits.size());
  std::uint64_t lowest = 1;
  for (int i = 1; i < count; ++i) lowest *= 10;
  std::uint64_t mantissa = std::stoull(d.digits);
  Decimal next{"", d.exponent};
  if (up && ++mantissa == lowest * 10) {
    mantissa = lowest;
    ++next.exponent;
  } else if (!up && mantissa-- == lowest) {
    mantissa = lowest * 10 - 1;
    --next.exponent;
  }
  next.digits = std::to_string(mantissa);
  return next;
}

template <class T>
T ReadBack(const Decimal& d) {
  const std::string text = ScientificText(d);
  if constexpr (std::is_same_v<T, float>) return std::strtof(text.c_str(), nullptr);
  return std::strtod(text.c_str(), nullptr);
}

// The fewest digits that read back as `value` (positive, finite); of two such
// decimals, the nearer. The nearest decimal of a digit count is tried first, then
// the nearest on the value's other side: the interval that reads back as a value
// is narrower below a power of two than above it.
template <class T>
Decimal ShortestDecimal(T value) {
  const int most = std::numeric_limits<T>::max_digits10;
  for (int count = 1;; ++count) {
    Decimal nearest = Rounded(value, count);
    if (ReadBack<T>(nearest) == value || count == most) {
      StripTrailingZeros(nearest);
      return nearest;
    }
    Decimal other = Neighbour(nearest, std::strtod(ScientificText(nearest).c_str(), nullptr) <
                                           static_cast<double>(value));
    if (ReadBack<T>(other) == value) {
      StripTrailingZeros(other);
      return other;
    }
  }
}

// Infinity, NaN and zero, which have no digits to choose.
bool SpecialText(double value, std::string& text) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    text = sign + "nan";
  } else if (std::isinf(value)) {
    text = sign + "inf";
  } else if (value == 0) {
    text = sign + "0";
  } else {
    return false;
  }
  return true;
}

template <class T>
std::string Shortest(T value) {
  std::string text;
  if (SpecialText(value, text)) return text;
  const Decimal d = ShortestDecimal(std::fabs(value));
  const std::string fixed = FixedNotation(d, std::fabs(value));
  const std::string scientific = ScientificText(d);
  return (std::signbit(value) ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether [p, last) starts with `word`, letter case ignored.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

const char* SkipDigits(const char* p, const char* last) {
  while (p != last && IsDigit(*p)) ++p;
  return p;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at `p`; nullptr when there is none.
const char* SpecialEnd(const char* p, const char* last) {
  if (StartsWithWord(p, last, "infinity")) return p + 8;
  if (StartsWithWord(p, last, "inf")) return p + 3;
  if (!StartsWithWord(p, last, "nan")) return nullptr;
  const char* end = p + 3;
  if (end == last || *end != '(') return end;
  const char* c = end + 1;
  while (c != last && (IsDigit(*c) || ((*c | 0x20) >= 'a' && (*c | 0x20) <= 'z') || *c == '_')) ++c;
  return c != last && *c == ')' ? c + 1 : end;
}

// The end of the decimal number at `p` (digits, point, exponent); `p` when there is none.
const char* NumberEnd(const char* p, const char* last) {
  const char* end = SkipDigits(p, last);
  bool digits = end != p;
  if (end != last && *end == '.') {
    const char* fraction = end + 1;
    end = SkipDigits(fraction, last);
    digits = digits || end != fraction;
  }
  if (!digits) return p;
  if (end != last && (*end == 'e' || *end == 'E')) {
    const char* exponent = end + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    const char* exponentEnd = SkipDigits(exponent, last);
    if (exponentEnd != exponent) end = exponentEnd;
  }
  return end;
}

}  // namespace

std::string ShortestText(double value) {
  return Shortest(value);
}

std::string ShortestText(float value) {
  return Shortest(value);
}

std::string ShortestFixedText(double value) {
  std::string text;
  if (SpecialText(value, text)) return text;
  return (std::signbit(value) ? "-" : "") +
         FixedNotation(ShortestDecimal(std::fabs(value)), std::fabs(value));
}

std::string FixedText(double value, int precision) {
  return PrintfFixed(value, precision);
}

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (const char* end = SpecialEnd(p, last)) {
    const double magnitude = (*p | 0x20) == 'i' ? std::numeric_limits<double>::infinity()
                                                : std::numeric_limits<double>::quiet_NaN();
    value = negative ? -magnitude : magnitude;
    return {end, std::errc()};
  }
  const char* end = NumberEnd(p, last);
  if (end == p) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(read) || read == 0)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

namespace {

template <class... Format>
std::string ToChars(Format... format) {
  char text[400];
  return std::string(text, std::to_chars(text, text + sizeof text, format...).ptr);
}

}  // namespace

std::string ShortestText(double value) {
  return ToChars(value);
}

std::string ShortestText(float value) {
  return ToChars(value);
}

std::string ShortestFixedText(double value) {
  return ToChars(value, std::chars_format::fixed);
}

std::string FixedText(double value, int precision) {
  // A whole double has at most 309 digits before the point.
  std::string text(320 + static_cast<std::size_t>(precision), '\0');
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::fixed, precision)
                        .ptr;
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::string ShortestText(double value) {
  return portable::ShortestText(value);
}

std::string ShortestText(float value) {
  return portable::ShortestText(value);
}

std::string ShortestFixedText(double value) {
  return portable::ShortestFixedText(value);
}

std::string FixedText(double value, int precision) {
  return portable::FixedText(value, precision);
}

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
  return portable::ReadDouble(first, last, value);
}

#endif

}  // namespace platform
