// A local clock that advances with the fixed step rather than with the wall, so
// that reward timers and dates in a headless run follow its game time.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace headless {

class SimulatedWallClock {
 public:
  // Makes platform::Now() read `start` plus the time advanced so far.
  explicit SimulatedWallClock(const platform::DateTime& start);
  // Gives platform::Now() back to the system clock.
  ~SimulatedWallClock();
  SimulatedWallClock(const SimulatedWallClock&) = delete;
  SimulatedWallClock& operator=(const SimulatedWallClock&) = delete;

  void Advance(double seconds);

 private:
  std::int64_t startTicks_;
  // Seconds rather than rounded ticks, so that many 1/60 s steps do not drift.
  double elapsed_ = 0;
};

}  // namespace headless
