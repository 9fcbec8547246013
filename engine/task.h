// Timed routines as C++20 coroutines.
//
//   Task Blink() {
//     for (;;) {
//       label->SetActive(true);
//       co_await WaitForSeconds(0.4);
//       label->SetActive(false);
//       co_await WaitForSeconds(0.4);
//     }
//   }
//
// A Task does nothing until a RoutineRunner starts it (Component::StartCoroutine);
// starting runs its first step at once, inside the call. `co_await Run(Other())`
// runs another task to its end, its first step again at once. Waits resume on a
// later frame, never on the one they were asked in.
//
// No awaiter hands a coroutine over on suspending (symmetric transfer): that needs
// wasm tail calls in the browser build. A finished task simply suspends, and the
// routine runner resumes the task that awaits it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/clock.h"
#include "engine/coroutine.h"
#include "engine/frame_pool.h"

namespace engine {

struct RoutineState;

// A timed routine: a coroutine that may co_await WaitForSeconds, NextFrame and Run.
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* routine = nullptr;
    // The task that awaits this one (co_await Run), resumed once this one ends.
    Handle continuation;
    std::exception_ptr exception;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
    static void* operator new(std::size_t size) { return frame_pool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      frame_pool::Release(frame, size);
    }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  // True once the coroutine has run to its end.
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  explicit Task(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineState {
  enum class Wait { kNone, kTime, kFrame };

  Task root;
  Task::Handle leaf;  // the innermost suspended coroutine of the chain
  Wait wait = Wait::kNone;
  double resumeAt = 0;
  std::uint64_t suspendedFrame = 0;
  bool running = false;
  bool stopped = false;
  const Clock* clock = nullptr;

  static void* operator new(std::size_t size) { return frame_pool::Allocate(size); }
  static void operator delete(void* state, std::size_t size) noexcept {
    frame_pool::Release(state, size);
  }
};

// Suspends `h` until `wait` (after `seconds` for a timed wait) is over.
inline void SuspendUntil(Task::Handle h, RoutineState::Wait wait, double seconds) noexcept {
  RoutineState* routine = h.promise().routine;
  routine->leaf = h;
  routine->wait = wait;
  routine->resumeAt = routine->clock->time + seconds;
  routine->suspendedFrame = routine->clock->frame;
}

// Waits until at least `seconds` of running time have passed.
struct WaitForSeconds {
  // Not explicit: a wait is also written as a plain number of seconds.
  constexpr WaitForSeconds(double wait) : seconds(wait) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    SuspendUntil(h, RoutineState::Wait::kTime, seconds);
  }
  void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    SuspendUntil(h, RoutineState::Wait::kFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Runs `task` to its end; an exception it throws passes to the awaiting routine.
struct RunAwaiter {
  Task task;
  bool await_ready() const noexcept { return task.Done(); }
  // Runs the task's first step; the awaiting routine goes on at once when that
  // ends it, else it suspends until the runner has seen the task end.
  bool await_suspend(Task::Handle parent) noexcept;
  void await_resume();
};

// `co_await Run(Other())`: continue after Other has finished.
inline RunAwaiter Run(Task task) {
  return RunAwaiter{std::move(task)};
}

}  // namespace engine
