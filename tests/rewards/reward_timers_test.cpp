// The timer arithmetic: time taken off the slots and the age of a saved date.
#include "rewards/reward_timers.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using reward_timers::Slots;

// Five slots alike apart from their number: a cooldown of 900 s, `rest` seconds left and no date.
Slots CoolingSlots(float rest) {
  Slots slots;
  for (int i = 0; i < 5; ++i) slots[i] = ADInfoStru(i, 900, rest, std::nullopt);
  return slots;
}

// All slots begin at 123 s, a value that is wrong for each of them, so every one must be
// rewritten: slot 0 to the full 900 and the rewards to 0.
TEST(RewardTimers, InitialSlotsMakeEveryRewardReady) {
  Slots slots = CoolingSlots(123);
  slots[0].SDate = "20260105090000";
  reward_timers::SetInit(slots);
  EXPECT_EQ(slots[0], ADInfoStru(0, 900, 900, "20260105090000"));  // the date is kept
  for (int i = 1; i < 5; ++i) EXPECT_EQ(slots[i], ADInfoStru(i, 900, 0, std::nullopt));
}

// The result is the rest less the elapsed time, held between 0 and 900, and a negative span counts
// as none. So 600 less 200 gives 400, 100 less 600 gives 0, and 5000 less 10 is cut to 900.
TEST(RewardTimers, ElapsedTimeLowersTheRewardsNeverBelowZeroNorAboveTheCooldown) {
  struct Case {
    const char* scene;
    float rest;
    double elapsed;
    float left;
  };
  const std::vector<Case> cases = {
      {"part of the cooldown", 600, 200, 400},
      {"fractions count", 600, 0.25, 599.75f},
      {"more than is left", 100, 600, 0},
      {"a long absence", 899, 900, 0},
      {"a ready reward stays ready", 0, 10, 0},
      {"the clock set back adds no time", 600, -100, 600},
      {"nor makes a ready reward cool", 0, -86400, 0},
      {"a slot above the cooldown is cut to it", 5000, 10, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Slots rewards = CoolingSlots(c.rest);
    reward_timers::LowerRewards(rewards, c.elapsed);
    EXPECT_FLOAT_EQ(rewards[0].timeRest_, c.rest);  // slot 0 runs with the ticker only
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(rewards[i].timeRest_, c.left);

    // Same arithmetic, but here slot 0 is lowered along with the rewards.
    Slots all = CoolingSlots(c.rest);
    reward_timers::LowerAll(all, c.elapsed);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(all[i].timeRest_, c.left);
  }
}

TEST(RewardTimers, TheAgeOfASavedDateInWholeSeconds) {
  // The 750 ms must not show in an age: a date of 09:00:00 is 0 s old, not 0.75.
  const platform::DateTime now{2026, 1, 5, 9, 0, 0, 750};
  struct Case {
    std::string sdate;
    double seconds;
  };
  // A date after `now` gives a negative age, such as -600 for ten minutes ahead. The last case
  // crosses the year's end: one second to midnight, four days, then nine hours.
  const std::vector<Case> cases = {
      {"20260105090000", 0},
      {"20260105085000", 600},
      {"20260104090000", 86400},
      {"20260105091000", -600},
      {"20260105085640xyz", 200},  // characters after the 14th are ignored
      {"20251231235959", 4 * 86400 + 9 * 3600 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdate);
    EXPECT_DOUBLE_EQ(reward_timers::SecondsSince(c.sdate, now), c.seconds);
  }
  // In order: one character short, a letter among the digits, month 13, 30 February, hour 24 and
  // year 0.
  for (const std::string bad : {"2026010509000", "2026a105090000", "20261305090000",
                                "20260230090000", "20260105240000", "00000105090000"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(reward_timers::SecondsSince(bad, now), std::invalid_argument);
  }
}

}  // namespace
