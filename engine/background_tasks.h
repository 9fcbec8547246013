// Work that runs off the screen thread (a network read), each task on its own
// worker thread. A task's completion reaches the screen thread only through the
// engine's main-thread queue, and only while the task's handle is held.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/stop_token.h"

namespace engine {

struct BackgroundTaskState;

// The owner's hold on one task. Dropping it (or Abandon) asks the task to stop
// and drops its completion: nothing calls back into an owner that is gone.
class [[nodiscard]] BackgroundTask {
 public:
  BackgroundTask() = default;
  explicit BackgroundTask(std::shared_ptr<BackgroundTaskState> state) : state_(std::move(state)) {}
  BackgroundTask(BackgroundTask&&) noexcept = default;
  BackgroundTask& operator=(BackgroundTask&& other) noexcept;
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask() { Abandon(); }

  // Stops waiting for the task; its completion will not run. Screen thread only.
  void Abandon();

 private:
  std::shared_ptr<BackgroundTaskState> state_;
};

class BackgroundTasks {
 public:
  // `post` hands work to the screen thread (Engine::PostToMainThread).
  explicit BackgroundTasks(std::function<void(std::function<void()>)> post);
  // Asks every task to stop and waits for every worker thread to end.
  ~BackgroundTasks();
  BackgroundTasks(const BackgroundTasks&) = delete;
  BackgroundTasks& operator=(const BackgroundTasks&) = delete;

  // Runs `work` on a worker thread; the function it returns is the completion,
  // run later on the screen thread unless the handle was let go first. `work`
  // should return soon once its stop token is set.
  BackgroundTask Run(std::function<std::function<void()>(platform::StopToken)> work);

  // Blocks until every task started so far has ended and posted its completion.
  void WaitIdle();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<BackgroundTaskState> state;
  };
  void JoinEnded();
  void Finish(const std::shared_ptr<BackgroundTaskState>& state, std::function<void()> completion);

  std::function<void(std::function<void()>)> post_;
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
  std::vector<Worker> workers_;
};

}  // namespace engine
