/*
 * Supplies local date and time, formats them, and converts them to and from 100-nanosecond ticks.
 * Now asks the replaceable source if one is set and the system clock otherwise. The text and tick
 * functions work only on the DateTime they are given, so they don't depend on the source.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace platform {
namespace {

// Now and SetNowSource share this one object through the reference. Nothing locks it, so set the
// source while no other thread is asking for the time.
std::function<DateTime()>& NowSource() {
  static std::function<DateTime()> source;
  return source;
}

DateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Taken from the same instant as the seconds, so the two can't straddle a second's change.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,       local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
// 864'000'000'000, too large for 32 bits, so the constants are 64-bit from the first one on.
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;

}  // namespace

DateTime Now() {
  return NowSource() ? NowSource()() : SystemNow();
}

void SetNowSource(std::function<DateTime()> source) {
  NowSource() = std::move(source);
}

std::string ShortDateText(const DateTime& t) {
  return fmt::format("{:04}-{:02}-{:02}", t.year, t.month, t.day);
}

std::string LongTimeText(const DateTime& t) {
  return fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
}

std::string GeneralDateTimeText(const DateTime& t) {
  return ShortDateText(t) + " " + LongTimeText(t);
}

// At each position the tokens are tried in turn, and a character that starts none is copied. Case
// matters: MM is the month, mm the minute. For 5 March 2026, "dd.MM.yyyy" gives "05.03.2026".
std::string FormatDateTime(const DateTime& t, const std::string& format) {
  struct Field {
    const char* token;
    int value;
    int width;
  };
  const Field fields[] = {{"yyyy", t.year, 4}, {"fff", t.millisecond, 3}, {"MM", t.month, 2},
                          {"dd", t.day, 2},    {"HH", t.hour, 2},         {"mm", t.minute, 2},
                          {"ss", t.second, 2}};
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    bool matched = false;
    for (const Field& f : fields) {
      const std::string token = f.token;
      if (format.compare(i, token.size(), token) == 0) {
        out += fmt::format("{:0{}}", f.value, f.width);
        i += token.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += format[i++];
  }
  return out;
}

std::int64_t ToTicks(const DateTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            day{static_cast<unsigned>(t.day)}};
  if (!date.ok()) throw std::out_of_range("not a calendar date");
  // sys_days counts from 1970, so 1970-01-01 is day 0 + 719'162, which makes
  // 621'355'968'000'000'000 ticks.
  const std::int64_t dayCount = sys_days(date).time_since_epoch().count() + kDaysToUnixEpoch;
  const std::int64_t seconds = t.hour * 3600LL + t.minute * 60LL + t.second;
  return dayCount * kTicksPerDay + seconds * kTicksPerSecond + t.millisecond * kTicksPerMillisecond;
}

// Splits off whole days, then takes hours, minutes and seconds from the remainder in turn. Ticks
// below a millisecond are dropped: 19'999 ticks give 1 ms, which ToTicks turns back into 10'000.
DateTime FromTicks(std::int64_t ticks) {
  using namespace std::chrono;
  // 9999-12-31 23:59:59.9999999 is the last representable instant.
  constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
  if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("ticks out of range");
  const std::int64_t dayCount = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  const year_month_day date{sys_days{days{dayCount - kDaysToUnixEpoch}}};
  DateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  t.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  t.second = static_cast<int>(rest / kTicksPerSecond);
  t.millisecond = static_cast<int>((rest % kTicksPerSecond) / kTicksPerMillisecond);
  return t;
}

}  // namespace platform
