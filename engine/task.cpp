#include "engine/task.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto parent = h.promise().continuation) return parent;
  return std::noop_coroutine();
}

std::coroutine_handle<> RunAwaiter::await_suspend(Task::Handle parent) noexcept {
  auto& child = task.handle().promise();
  child.routine = parent.promise().routine;
  child.continuation = parent;
  return task.handle();
}

void RunAwaiter::await_resume() {
  if (auto failure = task.handle().promise().exception) std::rethrow_exception(failure);
}

}  // namespace engine
