/*
 * Makes platform::Now() return a start time plus the seconds added by Advance for as long as the
 * object lives; the sum is rounded to ticks only when the time is read.
 */
#include "headless/wall_clock.h"

#include <cmath>

namespace headless {
namespace {

constexpr double kTicksPerSecond = 1e7;

}  // namespace

SimulatedWallClock::SimulatedWallClock(const platform::DateTime& start)
    : startTicks_(platform::ToTicks(start)) {
  platform::SetNowSource([this] {
    return platform::FromTicks(startTicks_ + std::llround(elapsed_ * kTicksPerSecond));
  });
}

SimulatedWallClock::~SimulatedWallClock() {
  platform::SetNowSource({});
}

void SimulatedWallClock::Advance(double seconds) {
  elapsed_ += seconds;
}

}  // namespace headless
