// Background tasks: completions arrive only on the screen thread, only while
// their handle is held, and no worker outlives the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"

namespace {

using namespace std::chrono_literals;

// Members are destroyed in reverse order, so the engine ends before the audio and the registry it
// was given.
class BackgroundTasksTest : public ::testing::Test {
 protected:
  engine::ComponentRegistry registry;
  engine::SilentAudio audio;
  engine::Engine engine{{}, registry, audio};
};

TEST_F(BackgroundTasksTest, TheCompletionRunsOnTheScreenThreadAtTheNextFrameOrSync) {
  const auto screenThread = std::this_thread::get_id();
  std::thread::id workThread;
  std::thread::id doneThread;
  int done = 0;
  engine::BackgroundTask task = engine.background().Run([&](std::stop_token) {
    workThread = std::this_thread::get_id();
    return std::function<void()>([&] {
      doneThread = std::this_thread::get_id();
      ++done;
    });
  });
  // Even if the worker has already finished, its completion waits for the screen thread to reach a
  // frame or a sync.
  EXPECT_EQ(done, 0);
  const double before = engine.time();
  engine.Sync();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(engine.time(), before) << "sync moves no game time";
  // The worker writes workThread without a lock; reading it here relies on Sync having waited for
  // the task.
  EXPECT_NE(workThread, screenThread);
  EXPECT_EQ(doneThread, screenThread);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(done, 1);
}

TEST_F(BackgroundTasksTest, ADroppedHandleStopsTheWorkAndDropsItsCompletion) {
  std::atomic<bool> sawStop = false;
  bool called = false;
  {
    // The loop ends only on a stop request, which comes from the handle being destroyed at the end
    // of this block.
    engine::BackgroundTask task = engine.background().Run([&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      sawStop = true;
      return std::function<void()>([&] { called = true; });
    });
  }
  // Sync still waits for work whose handle is gone, so the worker's flag is set by the time it is
  // read.
  engine.Sync();
  EXPECT_TRUE(sawStop);
  EXPECT_FALSE(called);
}

TEST(BackgroundTasks, TheEngineStopsAndJoinsItsWorkersWhenItEnds) {
  std::atomic<bool> ended = false;
  // Declared outside the block so that the handle outlives the engine: the stop request must then
  // come from the engine's own end.
  engine::BackgroundTask kept;
  {
    engine::ComponentRegistry registry;
    engine::SilentAudio audio;
    engine::Engine engine{{}, registry, audio};
    kept = engine.background().Run([&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      ended = true;
      return std::function<void()>();
    });
  }
  EXPECT_TRUE(ended) << "the worker ended before the engine did";
}

TEST_F(BackgroundTasksTest, AStartedTaskEndsWhenItFinishesNotWhenItsWorkReturns) {
  // The work hands its Finish on, as an asynchronous request hands on its callback.
  std::mutex mutex;
  std::optional<engine::BackgroundTasks::Finish> handedOn;
  int done = 0;
  engine::BackgroundTask task = engine.background().Start(
      [&](platform::StopToken, const engine::BackgroundTasks::Finish& finish) {
        // The answering thread polls the same optional, so both sides take the lock.
        std::lock_guard lock(mutex);
        handedOn = finish;
      });
  std::thread answer([&] {
    for (;;) {
      // Sleeping before taking the lock leaves the mutex free between polls for the work to store
      // its Finish.
      std::this_thread::sleep_for(20ms);
      std::lock_guard lock(mutex);
      if (!handedOn) continue;
      (*handedOn)([&] { ++done; });
      (*handedOn)([&] { done += 10; });  // a second finish is ignored
      return;
    }
  });
  engine.Sync();  // waits for the finish, not for the work's return
  // Sync may return after the first finish while the second call is still running. Joining first
  // keeps the locals alive for it, and done stays 1 instead of reaching 11.
  answer.join();
  EXPECT_EQ(done, 1);
}

TEST_F(BackgroundTasksTest, AFailingTaskIsSilentAndSyncStillReturns) {
  engine::BackgroundTask task = engine.background().Run(
      [](std::stop_token) -> std::function<void()> { throw std::runtime_error("no network"); });
  // A task that throws still counts as ended; otherwise this call would wait forever. Reaching the
  // last line is the whole check.
  engine.Sync();
  engine.Frame(1.0 / 60);
  SUCCEED();
}

}  // namespace
