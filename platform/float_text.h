// Numbers as text the way std::to_chars writes them and std::from_chars reads
// them. The standard library of the browser build has these for integers only, so
// where it lacks them the same results come from printf and strtod (the portable
// functions, compared against the standard ones by the tests on every build).
#pragma once

#include <charconv>
#include <string>

namespace platform {

// The shortest text that reads back as `value`: std::to_chars(first, last, value).
std::string ShortestText(double value);
std::string ShortestText(float value);

// The shortest fixed-notation text that reads back as `value`:
// std::to_chars(first, last, value, std::chars_format::fixed).
std::string ShortestFixedText(double value);

// `value` with `precision` digits after the point:
// std::to_chars(first, last, value, std::chars_format::fixed, precision).
std::string FixedText(double value, int precision);

// Reads a number from [first, last) as std::from_chars(first, last, value) does: no
// leading space or '+', no hexadecimal; `value` is left as it was on an error.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value);

namespace portable {

std::string ShortestText(double value);
std::string ShortestText(float value);
std::string ShortestFixedText(double value);
std::string FixedText(double value, int precision);
std::from_chars_result ReadDouble(const char* first, const char* last, double& value);

}  // namespace portable

}  // namespace platform
