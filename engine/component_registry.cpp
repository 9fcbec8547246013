/*
 * Looks up by name what `Add` and its `Binder` stored, and reports a miss in three ways: a throw,
 * false or nullptr.
 */
#include "engine/component_registry.h"

#include <stdexcept>

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& className) const {
  auto it = factories_.find(className);
  if (it == factories_.end()) throw std::invalid_argument("unknown component '" + className + "'");
  return it->second();
}

bool ComponentRegistry::IsA(const Component& component, const std::string& className) const {
  auto it = matchers_.find(className);
  return it != matchers_.end() && it->second(component);
}

const ComponentRegistry::Handler* ComponentRegistry::FindHandler(
    const std::string& qualifiedName) const {
  auto it = handlers_.find(qualifiedName);
  // Map entries do not move, so callers may keep this pointer while further handlers are
  // registered.
  return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace engine
