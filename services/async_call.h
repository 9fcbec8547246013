// The network back end's calls as coroutines, so that a call of several requests
// reads as one: `Reply r = co_await SignedCall(...)`. An Async does nothing until
// awaited. With a blocking HTTP client every await completes at once and a whole
// call runs inside the worker's one call; with an asynchronous client the call
// suspends at a request and goes on where the client answers (the screen thread).
//
// No awaiter hands a coroutine over on suspending (symmetric transfer needs wasm
// tail calls in the browser build): whichever of the awaiting side and the
// finishing side comes second resumes the awaiting coroutine.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/coroutine.h"

namespace services {

// Hands a coroutine over once both sides have arrived; true for the second.
class Handover {
 public:
  bool Arrive() noexcept { return arrived_.exchange(true); }

 private:
  std::atomic<bool> arrived_{false};
};

template <class T>
struct AsyncResult {
  std::optional<T> value;
  void return_value(T result) { value = std::move(result); }
};

template <>
struct AsyncResult<void> {
  void return_void() noexcept {}
};

template <class T>
class [[nodiscard]] Async {
 public:
  struct promise_type : AsyncResult<T> {
    engine::coroutine_handle<> awaiting;
    Handover handover;
    std::exception_ptr exception;

    Async get_return_object() { return Async(Handle::from_promise(*this)); }
    engine::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ResumeAwaiting {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle self) noexcept {
          promise_type& promise = self.promise();
          if (promise.handover.Arrive()) promise.awaiting.resume();
        }
        void await_resume() noexcept {}
      };
      return ResumeAwaiting{};
    }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };
  using Handle = engine::coroutine_handle<promise_type>;

  Async(Async&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Async& operator=(Async&&) = delete;
  Async(const Async&) = delete;
  ~Async() {
    if (handle_) handle_.destroy();
  }

  bool await_ready() const noexcept { return false; }
  // Runs this call's first step; the awaiting coroutine goes on at once if that
  // ended it, else once it ends.
  bool await_suspend(engine::coroutine_handle<> awaiting) {
    handle_.promise().awaiting = awaiting;
    handle_.resume();
    return !handle_.promise().handover.Arrive();
  }
  T await_resume() {
    promise_type& promise = handle_.promise();
    if (promise.exception) std::rethrow_exception(promise.exception);
    if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
  }

 private:
  explicit Async(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
// The outermost frame of a started call: it ends itself once detached.
struct Root {
  struct promise_type {
    bool detached = false;
    Root get_return_object() noexcept { return Root{Handle::from_promise(*this)}; }
    engine::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct EndUnlessKept {
        bool detached;
        bool await_ready() const noexcept { return detached; }
        void await_suspend(engine::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
      };
      return EndUnlessKept{detached};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  using Handle = engine::coroutine_handle<promise_type>;
  Handle handle;
};

inline Root RunRoot(Async<void> call, std::function<void()> ended) {
  try {
    co_await call;
  } catch (...) {
    // A call that throws has simply ended.
  }
  ended();
}
}  // namespace detail

// Starts `call` and runs `ended` once it has ended. Nothing comes back when it
// ended at once. Else the call is suspended on an asynchronous client and the
// handle that comes back is its outermost frame: the call ends itself when it
// is done, unless its owner destroys that frame first (an owner that ends
// before the answer comes; `ended` then never runs).
inline engine::coroutine_handle<> StartCall(Async<void> call, std::function<void()> ended) {
  detail::Root::Handle root = detail::RunRoot(std::move(call), std::move(ended)).handle;
  root.resume();
  if (root.done()) {
    root.destroy();
    return {};
  }
  root.promise().detached = true;
  return root;
}

}  // namespace services
