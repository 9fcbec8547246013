#include "state/number_format.h"

#include <cmath>
#include <cstdio>

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const double rounded = std::round(value);
  if (rounded == 0) return "0";
  char digits[400];
  const int n = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  std::string text = rounded < 0 ? "-" : "";
  text.reserve(text.size() + n + n / 3);
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}
