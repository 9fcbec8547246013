/*
 * Starts an awaited task inside its parent's routine and passes the child's exception on.
 */
#include "engine/task.h"

namespace engine {

bool RunAwaiter::await_suspend(Task::Handle parent) noexcept {
  auto& child = task.handle().promise();
  // Set before resume(): a wait in the child's first step already reads its routine.
  child.routine = parent.promise().routine;
  child.continuation = parent;
  task.handle().resume();
  return !task.handle().done();
}

void RunAwaiter::await_resume() {
  if (auto failure = task.handle().promise().exception) std::rethrow_exception(failure);
}

}  // namespace engine
