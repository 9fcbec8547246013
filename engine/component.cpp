/*
 * Ties a component to its node and engine and passes its routine calls to a runner of its own,
 * made in Attach. Before that, stopping does nothing, the count is 0 and a lookup gives null, but
 * starting a routine throws.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "platform/system.h"

namespace engine {
namespace {

// Takes `fn` by value so that the routine's frame keeps it alive through the wait.
Task CallAfter(std::function<void()> fn, double seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}

}  // namespace

Component::Component() = default;

Component::~Component() {
  // A component never attached has no engine to leave.
  if (engine_) engine_->Unregister(*this);
}

void Component::Attach(Node& node, Engine& engine) {
  node_ = &node;
  engine_ = &engine;
  routines_ = std::make_unique<RoutineRunner>(engine.clock(), [](const std::string& what) {
    platform::ConsoleWrite("routine ended by an uncaught failure: " + what);
  });
  engine.Register(*this);
}

RoutineId Component::StartCoroutine(Task task) {
  if (!routines_)
    throw std::logic_error("a component runs routines only once its screen has woken it");
  return routines_->Start(std::move(task));
}

void Component::StopCoroutine(RoutineId id) {
  if (routines_) routines_->Stop(id);
}

void Component::StopAllCoroutines() {
  if (routines_) routines_->StopAll();
}

RoutineId Component::Invoke(std::function<void()> fn, double seconds) {
  return StartCoroutine(CallAfter(std::move(fn), seconds));
}

std::size_t Component::RunningRoutines() const {
  return routines_ ? routines_->Count() : 0;
}

Node* Component::FindNode(const std::string& name) const {
  return engine_ ? engine_->FindObject(name) : nullptr;
}

void Component::RemoveSelf() {
  removed_ = true;
}

}  // namespace engine
