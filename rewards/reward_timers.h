// The arithmetic of the reward timers on the five slots of ClsData.ADInfo: the
// initial slots, the cooldown length, and time that passed taken off the slots.
// Slot 0 belongs to no reward; it dates the array and runs with the ticker.
#pragma once

#include <array>
#include <string>

#include "platform/clock.h"
#include "state/cls_data.h"

namespace reward_timers {

using Slots = std::array<ADInfoStru, 5>;

// The cooldown of a claimed reward, in seconds.
inline constexpr float kCooldown = 900;
// An absence of this many seconds or more makes every reward ready.
inline constexpr double kLongAbsence = 900;
// The length of slot 0's date, "yyyyMMddHHmmss".
inline constexpr std::size_t kDateLength = 14;

// Every slot's cooldown length becomes kCooldown.
void SetStd(Slots& slots);

// Numbers the slots, makes every reward ready and gives slot 0 a full cooldown.
void SetInit(Slots& slots);

// Takes `elapsed` seconds off the rewards' slots (1 to 4), none below 0; a long
// absence makes them ready. A negative span (the wall clock set back) takes
// nothing off and adds nothing; no slot is left above its cooldown length.
void LowerRewards(Slots& slots, double elapsed);

// Takes `elapsed` seconds of running time off all five slots, as LowerRewards.
void LowerAll(Slots& slots, double elapsed);

// Seconds from the saved date `sdate` ("yyyyMMddHHmmss", more characters are
// ignored) to `now`, both in whole seconds. Throws std::invalid_argument when
// the date is not a calendar date and time.
double SecondsSince(const std::string& sdate, const platform::DateTime& now);

// Seconds from `earlier` to `later`, with fractions.
double SecondsBetween(const platform::DateTime& earlier, const platform::DateTime& later);

}  // namespace reward_timers
