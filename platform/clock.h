// The local wall clock and its text forms. Tests replace the clock's source so
// that every date the game writes is known in advance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// A local calendar date and time of day.
struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The current local date and time.
DateTime Now();

// Replaces the clock's source (tests); an empty function restores the system clock.
void SetNowSource(std::function<DateTime()> source);

// The device's short date form: "yyyy-MM-dd".
std::string ShortDateText(const DateTime& t);

// The device's long time form: "HH:mm:ss".
std::string LongTimeText(const DateTime& t);

// The general date-and-time form: short date, a blank, long time.
std::string GeneralDateTimeText(const DateTime& t);

// A custom format: yyyy, MM, dd, HH, mm, ss and fff stand for the fields, all
// other characters are copied ("yyyyMMddHHmmss" gives 20261222232527).
std::string FormatDateTime(const DateTime& t, const std::string& format);

// 100-nanosecond ticks since 0001-01-01 00:00:00, the proleptic Gregorian epoch.
std::int64_t ToTicks(const DateTime& t);

// The inverse of ToTicks; throws std::out_of_range for ticks outside years 1 to 9999.
DateTime FromTicks(std::int64_t ticks);

}  // namespace platform
