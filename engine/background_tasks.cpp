#include "engine/background_tasks.h"

#include <algorithm>
#include <atomic>

#include "platform/threads.h"

namespace engine {

struct BackgroundTaskState {
  platform::StopSource stop;
  // Set on the screen thread only; read there before the completion runs.
  bool abandoned = false;
  // The task has called its Finish; a second call does nothing.
  std::atomic<bool> finished{false};
  // Its worker thread has nothing more to do.
  std::atomic<bool> ended{false};
};

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
  if (this != &other) {
    Abandon();
    state_ = std::move(other.state_);
  }
  return *this;
}

void BackgroundTask::Abandon() {
  if (!state_) return;
  state_->abandoned = true;
  state_->stop.request_stop();
  state_.reset();
}

BackgroundTasks::BackgroundTasks(std::function<void(std::function<void()>)> post)
    : post_(std::move(post)) {}

BackgroundTasks::~BackgroundTasks() {
  for (Worker& worker : workers_) worker.state->stop.request_stop();
  for (Worker& worker : workers_) worker.thread.join();
}

BackgroundTask BackgroundTasks::Run(
    std::function<std::function<void()>(platform::StopToken)> work) {
  return Start([work = std::move(work)](platform::StopToken stop, const Finish& finish) {
    finish(work(std::move(stop)));
  });
}

BackgroundTask BackgroundTasks::Start(std::function<void(platform::StopToken, Finish)> work) {
  JoinEnded();
  auto state = std::make_shared<BackgroundTaskState>();
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  Launch(state, [this, state, work = std::move(work)] {
    try {
      work(state->stop.get_token(),
           [this, state, alive = std::weak_ptr<char>(lifetime_)](std::function<void()> completion) {
             // Without threads a task may finish after these tasks are gone.
             if (!alive.expired()) End(state, std::move(completion));
           });
    } catch (...) {
      // A failed task has no completion; its owner simply hears nothing.
      End(state, {});
    }
  });
  return BackgroundTask(state);
}

void BackgroundTasks::Launch(const std::shared_ptr<BackgroundTaskState>& state,
                             std::function<void()> body) {
  if constexpr (platform::kHasThreads) {
    std::thread thread([state, body = std::move(body)] {
      body();
      state->ended = true;
    });
    workers_.push_back({std::move(thread), state});
  } else {
    body();
    state->ended = true;
  }
}

void BackgroundTasks::End(const std::shared_ptr<BackgroundTaskState>& state,
                          std::function<void()> completion) {
  if (state->finished.exchange(true)) return;
  if (completion) {
    post_([state, completion = std::move(completion)] {
      if (!state->abandoned) completion();
    });
  }
  std::lock_guard lock(mutex_);
  --running_;
  idle_.notify_all();
}

void BackgroundTasks::WaitIdle() {
  // Without threads nothing could finish while this waited.
  if constexpr (!platform::kHasThreads) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

void BackgroundTasks::JoinEnded() {
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.state->ended.load()) return false;
    worker.thread.join();
    return true;
  });
}

}  // namespace engine
