// Names of the component classes and their button handlers, so that screen data
// can attach components and bind buttons by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Handler = std::function<void(Component&)>;

  // Registers class T under `className`; returns a binder for its handlers.
  template <class T>
  class Binder {
   public:
    Binder(ComponentRegistry& registry, std::string className)
        : registry_(registry), className_(std::move(className)) {}
    // Makes `method` callable from screen data as "ClassName.handlerName".
    Binder& Handler(const std::string& handlerName, void (T::*method)()) {
      registry_.handlers_[className_ + "." + handlerName] = [method](Component& c) {
        (static_cast<T&>(c).*method)();
      };
      return *this;
    }

   private:
    ComponentRegistry& registry_;
    std::string className_;
  };

  template <class T>
  Binder<T> Add(const std::string& className) {
    factories_[className] = [] { return std::make_unique<T>(); };
    matchers_[className] = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return Binder<T>(*this, className);
  }

  // A new component of that class; throws std::invalid_argument for an unknown name.
  std::unique_ptr<Component> Create(const std::string& className) const;
  bool Knows(const std::string& className) const { return factories_.count(className) > 0; }
  // Whether `component` is of the registered class.
  bool IsA(const Component& component, const std::string& className) const;
  // The handler "Class.Method"; nullptr when none is registered.
  const Handler* FindHandler(const std::string& qualifiedName) const;

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::function<bool(const Component&)>> matchers_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace engine
