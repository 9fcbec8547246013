#include "state/cls_com_fun.h"

#include <cmath>
#include <cstdio>

namespace {

// The decimal form of `v` to 15 significant digits without trailing zeros, in
// exponent form from 1E+15 on.
std::string GeneralText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15G", v);
  return text;
}

// Seconds with the format "0": whole, halves away from zero.
std::string WholeText(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::round(static_cast<double>(v)));
  return text;
}

}  // namespace

std::string ClsComFun::Timedisplay(float time) noexcept {
  try {
    const float sec = std::fmod(time, 60.0f);
    const double total_min = (static_cast<double>(time) - sec) / 60;
    if (total_min > 59) {
      const double min = std::fmod(total_min, 60);
      const double total_hours = (total_min - min) / 60;
      if (total_hours > 23) {
        const double hours = std::fmod(total_hours, 24);
        const double days = (total_hours - hours) / 24;
        return GeneralText(days) + "D " + GeneralText(hours) + "H";
      }
      return GeneralText(total_hours) + "H " + GeneralText(min) + "M";
    }
    if (total_min > 0) return GeneralText(total_min) + "M " + WholeText(sec) + "S";
    if (sec > 0) return WholeText(sec) + "S";
    return "0";
  } catch (...) {
    return std::string();
  }
}
