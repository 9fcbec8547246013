// Owns the timed routines of one component and resumes them once a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/task.h"

namespace engine {

// Identifies a started routine so that it can be stopped; 0 is no routine.
using RoutineId = std::uint64_t;

class RoutineRunner {
 public:
  // `onFailure` receives the message of an exception that escapes a routine.
  explicit RoutineRunner(const Clock& clock,
                         std::function<void(const std::string&)> onFailure = {});
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Starts `task`: its first step runs now, inside this call.
  RoutineId Start(Task task);

  // Stops a routine; a routine may stop itself. Unknown ids are ignored.
  void Stop(RoutineId id);

  // Stops every routine.
  void StopAll();

  // Resumes, in the order they were started, the routines whose wait is over.
  void Tick();

  // Routines still running.
  std::size_t Count() const;

  // The running time at which the next routine is due: the clock's own time for
  // one that waits for a frame, infinity when none waits.
  double NextDueTime() const;

 private:
  struct Entry {
    RoutineId id;
    std::unique_ptr<RoutineState> state;
  };
  void Resume(RoutineState& state);
  void StopEntry(Entry& entry);
  void Sweep();

  const Clock& clock_;
  std::function<void(const std::string&)> onFailure_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int ticking_ = 0;
  bool ended_ = false;  // some routine ended since the last sweep
};

}  // namespace engine
