// Number texts shown to the player.
#pragma once

#include <string>

// `value` in the format "#,##0": rounded to a whole number, halves away from zero,
// with "," between groups of three digits (1234567.4 gives "1,234,567").
std::string FormatNumber(double value);
