// The characters of the numbers texts show, written backwards from the end of a
// buffer so that no string is made for them: a text turns its number into
// characters only when something reads it.
#pragma once

#include <cstddef>

namespace engine {

// Room for the longest of them: 309 digits, 102 group separators and a sign.
inline constexpr std::size_t kMostNumberChars = 412;

// `value` in decimal digits, "-" before a negative one, ending just before
// `end`; returns where the characters start.
char* DecimalBefore(char* end, int value);

// Likewise for `value` in the format "#,##0": rounded to a whole number, halves
// away from zero, with "," between groups of three digits (1234567.4 gives
// "1,234,567"); "NaN", "Infinity" or "-Infinity" for those.
char* WholeNumberBefore(char* end, double value);

}  // namespace engine
