#include "engine/frame_driver.h"

namespace engine {
namespace {

// Elapsed times that add up to a step within this count as a whole step, so
// that rounding in the sum of many short frames does not cost a frame.
constexpr double kTolerance = 1e-6;

}  // namespace

int FrameDriver::Advance(double elapsedSeconds) {
  if (paused_) return 0;
  if (elapsedSeconds > 0) pending_ += elapsedSeconds;
  int steps = 0;
  while (pending_ + kTolerance >= kStepSeconds && steps < kMaxCatchUpSteps &&
         !engine_.quitRequested()) {
    pending_ -= kStepSeconds;
    engine_.Frame(kStepSeconds);
    ++steps;
  }
  if (steps == kMaxCatchUpSteps && pending_ + kTolerance >= kStepSeconds) pending_ = 0;
  return steps;
}

bool FrameDriver::Step() {
  if (paused_) return false;
  engine_.Frame(kStepSeconds);
  return true;
}

void FrameDriver::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pending_ = 0;
  engine_.NotifyPause(paused);
}

}  // namespace engine
