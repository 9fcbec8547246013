#include "engine/routine_runner.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Running time is summed from frame durations; allow for the rounding of that sum.
constexpr double kTimeTolerance = 1e-9;

bool IsDue(const RoutineState& state, const Clock& clock) {
  if (state.stopped || state.running || clock.frame <= state.suspendedFrame) return false;
  switch (state.wait) {
    case RoutineState::Wait::kFrame:
      return true;
    case RoutineState::Wait::kTime:
      return clock.time + kTimeTolerance >= state.resumeAt;
    case RoutineState::Wait::kNone:
      return false;
  }
  return false;
}

// Resumes the routine's innermost task. A task that ends there hands on to the
// task that awaits it, until one suspends again or the routine is stopped or done.
void ResumeChain(RoutineState& state) {
  Task::Handle current = state.leaf;
  current.resume();
  while (current.done() && !state.stopped) {
    current = current.promise().continuation;
    if (!current) return;
    state.leaf = current;
    current.resume();
  }
}

std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

RoutineRunner::RoutineRunner(const Clock& clock, std::function<void(const std::string&)> onFailure)
    : clock_(clock), onFailure_(std::move(onFailure)) {}

RoutineRunner::~RoutineRunner() {
  entries_.clear();
}

RoutineId RoutineRunner::Start(Task task) {
  if (task.Done()) return 0;
  auto state = std::make_unique<RoutineState>();
  state->clock = &clock_;
  state->root = std::move(task);
  state->root.handle().promise().routine = state.get();
  state->leaf = state->root.handle();
  RoutineState* raw = state.get();
  const RoutineId id = nextId_++;
  entries_.push_back({id, std::move(state)});
  Resume(*raw);
  const bool finished = raw->root.Done() || raw->stopped;
  Sweep();
  return finished ? 0 : id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (Entry& entry : entries_) {
    if (entry.id == id) StopEntry(entry);
  }
  Sweep();
}

void RoutineRunner::StopAll() {
  // One sweep at the end: a sweep after each stop would shrink the list under the loop.
  for (Entry& entry : entries_) StopEntry(entry);
  Sweep();
}

void RoutineRunner::StopEntry(Entry& entry) {
  entry.state->stopped = true;
  ended_ = true;
  if (!entry.state->running) entry.state->root = Task();
}

void RoutineRunner::Tick() {
  ++ticking_;
  // Index loop: a routine may start others, which append to the list.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineState* state = entries_[i].state.get();
    if (IsDue(*state, clock_)) Resume(*state);
  }
  --ticking_;
  Sweep();
}

double RoutineRunner::NextDueTime() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Entry& entry : entries_) {
    const RoutineState& state = *entry.state;
    if (state.stopped || state.root.Done()) continue;
    if (state.wait == RoutineState::Wait::kFrame) return clock_.time;
    if (state.wait == RoutineState::Wait::kTime) due = std::min(due, state.resumeAt);
  }
  return due;
}

std::size_t RoutineRunner::Count() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.state->stopped && !e.state->root.Done(); });
}

void RoutineRunner::Resume(RoutineState& state) {
  ++ticking_;
  state.running = true;
  state.wait = RoutineState::Wait::kNone;
  ResumeChain(state);
  state.running = false;
  --ticking_;
  if (state.stopped) {
    state.root = Task();
    ended_ = true;
    return;
  }
  if (!state.root.Done()) return;
  ended_ = true;
  if (auto failure = state.root.handle().promise().exception; failure && onFailure_) {
    onFailure_(FailureText(failure));
  }
}

void RoutineRunner::Sweep() {
  if (ticking_ > 0 || !ended_) return;
  ended_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.state->stopped || e.state->root.Done(); });
}

}  // namespace engine
