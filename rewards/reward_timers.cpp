/*
 * Turns saved dates and clock readings into seconds and takes them off the slots. Both lowering
 * functions go through Lower, which holds the limits, so callers may pass a negative or very long
 * span as it comes. The functions keep no state of their own.
 */
#include "rewards/reward_timers.h"

#include <algorithm>
#include <stdexcept>

namespace reward_timers {
namespace {

// 25,000,000 ticks are 2.5 s.
constexpr double kTicksPerSecond = 1e7;

// A span below 0 (the wall clock set back, a change to daylight-saving time
// ending) counts as no time at all: a cooldown never grows.
void Lower(ADInfoStru& slot, double elapsed) {
  elapsed = std::max(elapsed, 0.0);
  if (elapsed >= kLongAbsence) {
    slot.timeRest_ = 0;
    return;
  }
  const double left = static_cast<double>(slot.timeRest_) - elapsed;
  // 900 s less 0.5 leaves 899.5, and 10 s less 60 gives 0. The upper limit also cuts a loaded
  // value above the cooldown length, which must not be negative for clamp to work.
  slot.timeRest_ = static_cast<float>(std::clamp(left, 0.0, static_cast<double>(slot.timeStd_)));
}

// The number written in `count` digits from `at`; throws when one is no digit.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') throw std::invalid_argument("'" + text + "' is not a date");
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

platform::DateTime ParseDate(const std::string& sdate) {
  if (sdate.size() < kDateLength) throw std::invalid_argument("'" + sdate + "' is not a date");
  const platform::DateTime t{Digits(sdate, 0, 4),
                             Digits(sdate, 4, 2),
                             Digits(sdate, 6, 2),
                             Digits(sdate, 8, 2),
                             Digits(sdate, 10, 2),
                             Digits(sdate, 12, 2),
                             0};
  // Month and day are not checked here: ToTicks rejects them, and TicksOf turns that into the same
  // exception type.
  if (t.year < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
    throw std::invalid_argument("'" + sdate + "' is not a date");
  return t;
}

// 100-nanosecond ticks of a valid date; throws std::invalid_argument otherwise.
std::int64_t TicksOf(const platform::DateTime& t, const std::string& text) {
  try {
    return platform::ToTicks(t);
  } catch (const std::out_of_range&) {
    throw std::invalid_argument("'" + text + "' is not a date");
  }
}

}  // namespace

void SetStd(Slots& slots) {
  for (ADInfoStru& slot : slots) slot.timeStd_ = kCooldown;
}

void SetInit(Slots& slots) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    slots[i].Kind_ = static_cast<std::int32_t>(i);
    slots[i].timeRest_ = 0;
  }
  SetStd(slots);
  // Comes after SetStd only by choice of order; the loop above has set every slot to 0, and this
  // one alone starts full.
  slots[0].timeRest_ = kCooldown;
}

void LowerRewards(Slots& slots, double elapsed) {
  for (std::size_t i = 1; i < slots.size(); ++i) Lower(slots[i], elapsed);
}

void LowerAll(Slots& slots, double elapsed) {
  for (ADInfoStru& slot : slots) Lower(slot, elapsed);
}

double SecondsSince(const std::string& sdate, const platform::DateTime& now) {
  const std::int64_t saved = TicksOf(ParseDate(sdate.substr(0, kDateLength)), sdate);
  platform::DateTime current = now;
  // The saved date has no milliseconds, so a save at second 0 read at 5.9 counts as 5 s.
  current.millisecond = 0;
  return static_cast<double>(platform::ToTicks(current) - saved) / kTicksPerSecond;
}

double SecondsBetween(const platform::DateTime& earlier, const platform::DateTime& later) {
  // The ticks are subtracted as integers, since a double cannot hold such large counts exactly.
  return static_cast<double>(platform::ToTicks(later) - platform::ToTicks(earlier)) /
         kTicksPerSecond;
}

}  // namespace reward_timers
