// The one clock the game runs on, in the window and headless alike: fixed 1/60 s
// steps of game time, fed by the time that really passed.
//
// The window hands over each loop's elapsed time (Advance): every whole step it
// covers runs, the remainder waits for the next loop. A stall (a debugger, a
// slow disk) runs at most kMaxCatchUpSteps steps and drops the rest, so that
// timers do not leap. Headless runs one step per call (Step), as fast as the CPU
// allows. While paused no game time passes: nothing runs and elapsed time is
// dropped.
#pragma once

#include "engine/engine.h"

namespace engine {

class FrameDriver {
 public:
  // The game time of one step.
  static constexpr double kStepSeconds = 1.0 / 60;
  // The most steps one Advance runs: 0.1 s of game time, the longest frame a
  // player sees as a hitch rather than a jump.
  static constexpr int kMaxCatchUpSteps = 6;

  explicit FrameDriver(Engine& engine) : engine_(engine) {}

  // Adds `elapsedSeconds` of real time and runs the steps it covers (at most
  // kMaxCatchUpSteps, the rest dropped). Stops early once the game asks to quit.
  // Returns the steps run; 0 while paused.
  int Advance(double elapsedSeconds);
  // Runs one step now; false (and no step) while paused.
  bool Step();

  // The app goes to the background (true) or comes back (false). The engine is
  // told once per change; time gathered before the change is dropped.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Real time gathered that has not yet made a whole step.
  double pendingSeconds() const { return pending_; }

 private:
  Engine& engine_;
  double pending_ = 0;
  bool paused_ = false;
};

}  // namespace engine
