// Work that runs off the screen thread (a network read), each task on its own
// worker thread; where the build has no threads (the browser's), on the screen
// thread, which suits work that only starts an asynchronous request. A task's
// completion reaches the screen thread only through the engine's main-thread
// queue, and only while the task's handle is held.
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

  // Hands a task its completion (empty: none); called once, from any thread.
  using Finish = std::function<void(std::function<void()>)>;

  // Runs `work` on a worker thread; the function it returns is the completion,
  // run later on the screen thread unless the handle was let go first. `work`
  // should return soon once its stop token is set.
  BackgroundTask Run(std::function<std::function<void()>(platform::StopToken)> work);

  // Like Run, for work that may end after it returns: the task ends when `work`
  // calls its Finish, which it must do exactly once (a throw before counts as
  // finishing with no completion). Without threads `work` runs at once, on the
  // screen thread, and must not block.
  BackgroundTask Start(std::function<void(platform::StopToken, Finish)> work);

  // Blocks until every task started so far has ended and posted its completion
  // (without threads, returns at once: the tasks end on the browser's loop).
  void WaitIdle();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<BackgroundTaskState> state;
  };
  void JoinEnded();
  // Runs `body` on a worker thread, or at once where there are none.
  void Launch(const std::shared_ptr<BackgroundTaskState>& state, std::function<void()> body);
  void End(const std::shared_ptr<BackgroundTaskState>& state, std::function<void()> completion);

  std::function<void(std::function<void()>)> post_;
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
  std::vector<Worker> workers_;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace engine
