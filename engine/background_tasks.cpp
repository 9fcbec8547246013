#include "engine/background_tasks.h"

#include <algorithm>
#include <atomic>

namespace engine {

struct BackgroundTaskState {
  platform::StopSource stop;
  // Set on the screen thread only; read there before the completion runs.
  bool abandoned = false;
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
  JoinEnded();
  auto state = std::make_shared<BackgroundTaskState>();
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  std::thread thread([this, state, work = std::move(work)] {
    std::function<void()> completion;
    try {
      completion = work(state->stop.get_token());
    } catch (...) {
      // A failed task has no completion; its owner simply hears nothing.
    }
    Finish(state, std::move(completion));
  });
  workers_.push_back({std::move(thread), state});
  return BackgroundTask(state);
}

void BackgroundTasks::Finish(const std::shared_ptr<BackgroundTaskState>& state,
                             std::function<void()> completion) {
  if (completion) {
    post_([state, completion = std::move(completion)] {
      if (!state->abandoned) completion();
    });
  }
  state->ended = true;
  std::lock_guard lock(mutex_);
  --running_;
  idle_.notify_all();
}

void BackgroundTasks::WaitIdle() {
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
