#include "engine/task.h"

namespace engine {
namespace {

void SuspendUntil(Task::Handle h, RoutineState::Wait wait, double seconds) {
  RoutineState* routine = h.promise().routine;
  routine->leaf = h;
  routine->wait = wait;
  routine->resumeAt = routine->clock->time + seconds;
  routine->suspendedFrame = routine->clock->frame;
}

}  // namespace

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto parent = h.promise().continuation) return parent;
  return std::noop_coroutine();
}

void WaitForSeconds::await_suspend(Task::Handle h) const noexcept {
  SuspendUntil(h, RoutineState::Wait::kTime, seconds);
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
  SuspendUntil(h, RoutineState::Wait::kFrame, 0);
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
