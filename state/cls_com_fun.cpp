/*
 * Formats a duration as its two largest units, dropping smaller ones: 3725 seconds split into 5
 * seconds and 62 minutes, then 2 minutes and 1 hour, giving "1H 2M". Both public functions share
 * TimeText and differ only in the unit texts.
 */
#include "state/cls_com_fun.h"

#include <cmath>
#include <cstdio>

#include "state/cls_data.h"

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
  // On its own "%.0f" may print 2.5 as 2; rounding first makes it 3.
  std::snprintf(text, sizeof text, "%.0f", std::round(static_cast<double>(v)));
  return text;
}

struct TimeUnits {
  const char* day;
  const char* hour;
  const char* minute;
  const char* second;
};

constexpr TimeUnits kEnglishUnits{"D", "H", "M", "S"};
constexpr TimeUnits kKoreanUnits{"일", "시간", "분", "초"};

std::string TimeText(float time, const TimeUnits& unit) noexcept {
  try {
    const float sec = std::fmod(time, 60.0f);
    // Removing the seconds first leaves a multiple of 60, so the minutes are whole and print
    // without a fraction.
    const double total_min = (static_cast<double>(time) - sec) / 60;
    if (total_min > 59) {
      const double min = std::fmod(total_min, 60);
      const double total_hours = (total_min - min) / 60;
      if (total_hours > 23) {
        const double hours = std::fmod(total_hours, 24);
        const double days = (total_hours - hours) / 24;
        return GeneralText(days) + unit.day + " " + GeneralText(hours) + unit.hour;
      }
      return GeneralText(total_hours) + unit.hour + " " + GeneralText(min) + unit.minute;
    }
    if (total_min > 0)
      return GeneralText(total_min) + unit.minute + " " + WholeText(sec) + unit.second;
    // fmod keeps the sign of the time, so negative input fails both tests and ends as "0".
    if (sec > 0) return WholeText(sec) + unit.second;
    return "0";
  } catch (...) {
    // An exception leaving this noexcept function would end the program.
    return std::string();
  }
}

}  // namespace

std::string ClsComFun::Timedisplay(float time) noexcept {
  return TimeText(time, kEnglishUnits);
}

std::string ClsComFun::TimedisplayShown(float time) noexcept {
  return TimeText(time, ClsData::PlaySetting.LangSelect == 1 ? kKoreanUnits : kEnglishUnits);
}
