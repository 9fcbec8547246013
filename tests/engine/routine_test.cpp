/*
 * Runs coroutines on a runner whose clock the tests move by hand, so that waits end on known
 * frames. Starting a routine runs it up to its first wait, and each later tick resumes those whose
 * wait is over. The tests follow the order of nested routines through a log, watch the destruction
 * of coroutine frames through a flag set by a destructor, and check stopping, reuse of frame
 * memory and the way exceptions travel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/routine_runner.h"

namespace {

using engine::Clock;
using engine::NextFrame;
using engine::RoutineRunner;
using engine::Run;
using engine::Task;
using engine::WaitForSeconds;

// Drives a runner on the fixed 1/60 s step the headless back end uses.
struct FixedClock {
  Clock clock;
  // The runner is built on the clock above, so the clock has to be declared first.
  RoutineRunner runner{clock};
  // The clock moves before the tick, so waits are judged against the new time and frame number.
  void Step() {
    clock.deltaTime = 1.0 / 60;
    clock.time += clock.deltaTime;
    ++clock.frame;
    runner.Tick();
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
};

// Sets a flag when the coroutine frame that owns it is destroyed.
struct EndMarker {
  bool* ended;
  ~EndMarker() { *ended = true; }
};

// The coroutine keeps only a reference to the log, so the caller's vector must outlive the
// routine.
Task Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await WaitForSeconds{0.1};
  log.push_back("child end");
}

Task Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Run(Child(log));
  log.push_back("parent after child");
  co_await NextFrame{};
  log.push_back("parent next frame");
}

TEST(Routine, FirstStepRunsInsideTheStartCall) {
  FixedClock f;
  std::vector<std::string> log;
  f.runner.Start(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
}

TEST(Routine, WaitsAndRunToEndKeepTheirOrderOnTheFixedClock) {
  FixedClock f;
  std::vector<std::string> log;
  f.runner.Start(Parent(log));
  f.StepFrames(5);  // 0.083 s: the child's 0.1 s wait is not over
  EXPECT_EQ(log.size(), 2u);
  // Six steps of 1/60 s make 0.1 s. The child ends and its parent goes on within the same tick, so
  // the last entry is already the parent's.
  f.Step();  // 0.1 s
  EXPECT_EQ(log.back(), "parent after child");
  f.Step();
  EXPECT_EQ(log.back(), "parent next frame");
  EXPECT_EQ(f.runner.Count(), 0u);
}

Task WaitZero(int& steps) {
  ++steps;
  co_await WaitForSeconds{0};
  ++steps;
}

TEST(Routine, AZeroWaitStillWaitsForTheNextFrame) {
  FixedClock f;
  int steps = 0;
  f.runner.Start(WaitZero(steps));
  EXPECT_EQ(steps, 1);
  f.Step();
  EXPECT_EQ(steps, 2);
}

// The loop has no way out, so the marker's flag can only be set by destroying the suspended
// coroutine.
Task Forever(bool& ended) {
  EndMarker marker{&ended};
  for (;;) co_await NextFrame{};
}

TEST(Routine, StoppingOrEndingTheRunnerDestroysTheRoutine) {
  // The flags stand outside the block because the second one is written when the runner is
  // destroyed at its end.
  bool stopped = false;
  bool endedWithOwner = false;
  {
    FixedClock f;
    auto id = f.runner.Start(Forever(stopped));
    f.runner.Start(Forever(endedWithOwner));
    f.StepFrames(3);
    f.runner.Stop(id);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(endedWithOwner);
  }
  EXPECT_TRUE(endedWithOwner);
}

TEST(Routine, StoppingEveryRoutineEndsEachOfThem) {
  FixedClock f;
  bool ended[3] = {};
  for (bool& flag : ended) f.runner.Start(Forever(flag));
  f.StepFrames(1);
  f.runner.StopAll();
  EXPECT_TRUE(ended[0] && ended[1] && ended[2]);
  EXPECT_EQ(f.runner.Count(), 0u);
}

// Fills a frame-sized block with `mine` and reports it after a wait only if the
// whole block still holds it.
Task ReportsAfterAFrame(int mine, std::vector<int>& reports) {
  // The block is used on both sides of the wait, so it has to live in the coroutine frame, where
  // frames that overlap would spoil it.
  std::array<int, 40> block;
  block.fill(mine);
  co_await NextFrame{};
  const bool intact = std::all_of(block.begin(), block.end(), [&](int v) { return v == mine; });
  reports.push_back(intact ? mine : -1);
}

TEST(Routine, RecycledFramesKeepTheirOwnState) {
  FixedClock f;
  std::vector<int> reports;
  for (int i = 0; i < 8; ++i) f.runner.Start(ReportsAfterAFrame(i, reports));
  f.StepFrames(1);
  // The ended routines' frames are handed out again, while these run side by side.
  for (int i = 8; i < 24; ++i) f.runner.Start(ReportsAfterAFrame(i, reports));
  f.StepFrames(1);
  // The numbers 0 to 23 in order also show that routines started together resume in the order they
  // were started. A spoilt block would put -1 here.
  std::vector<int> expected(24);
  for (int i = 0; i < 24; ++i) expected[i] = i;
  EXPECT_EQ(reports, expected);
}

Task StopsItself(RoutineRunner& runner, engine::RoutineId& self, int& steps) {
  ++steps;
  co_await NextFrame{};
  ++steps;
  // The routine is still running when it is stopped, so its frame must last until it next
  // suspends. It is not resumed from there, and the third count is not reached.
  runner.Stop(self);
  co_await NextFrame{};
  ++steps;
}

TEST(Routine, ARoutineCanStopItselfMidStep) {
  FixedClock f;
  int steps = 0;
  engine::RoutineId id = 0;
  // The first step runs inside Start, before the id is assigned. The routine takes the id by
  // reference and reads it only after its first wait.
  id = f.runner.Start(StopsItself(f.runner, id, steps));
  f.StepFrames(4);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(f.runner.Count(), 0u);
}

Task Throws() {
  // Waiting first makes the failure come out of a later tick and not out of the Start call.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

Task CatchesChild(std::string& caught) {
  try {
    co_await Run(Throws());
  } catch (const std::exception& e) {
    caught = e.what();
  }
}

TEST(Routine, AChildsFailureReachesTheAwaitingRoutine) {
  FixedClock f;
  std::string caught;
  f.runner.Start(CatchesChild(caught));
  f.Step();
  EXPECT_EQ(caught, "boom");
}

TEST(Routine, AnUncaughtFailureIsReportedAndEndsOnlyThatRoutine) {
  Clock clock;
  std::string reported;
  RoutineRunner runner(clock, [&](const std::string& what) { reported = what; });
  bool ended = false;
  runner.Start(Throws());
  runner.Start(Forever(ended));
  // Only the frame number moves here: a next-frame wait needs no time to pass.
  ++clock.frame;
  runner.Tick();
  EXPECT_EQ(reported, "boom");
  // The endless routine is still there; the failed one is gone.
  EXPECT_EQ(runner.Count(), 1u);
}

}  // namespace
