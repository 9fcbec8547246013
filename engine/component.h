// Game code attached to a screen object.
//
// Life cycle, driven by the Engine: created with its screen (or template
// instance) -> Awake -> Start (before its first frame) -> Update each frame ->
// routines stopped and OnDestroy when its screen ends. OnApplicationPause and
// OnApplicationQuit arrive whenever the app is paused, resumed or quits;
// OnScreenResize, to started components, whenever the screen size changes.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/node.h"
#include "engine/routine_runner.h"
#include "engine/task.h"

namespace engine {

class Engine;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The screen took a new size (engine().screenWidth()/screenHeight()): a layout
  // made by code for the old size is made again.
  virtual void OnScreenResize() {}
  virtual void OnDestroy() {}

  Node& node() const { return *node_; }
  // The settings the screen data gives this component ("props"), or null.
  const nlohmann::json& props() const { return props_; }
  void SetProps(nlohmann::json props) { props_ = std::move(props); }
  Engine& engine() const { return *engine_; }

  // Starts a routine owned by this component; its first step runs now.
  RoutineId StartCoroutine(Task task);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  // Calls `fn` once after `seconds` of running time, as a routine of this component.
  RoutineId Invoke(std::function<void()> fn, double seconds);
  std::size_t RunningRoutines() const;

  // The first object of this name on the active screen or among the persistent
  // objects, shown or not; nullptr when there is none or it is of another kind.
  template <class T = Node>
  T* FindObject(const std::string& name) const {
    return dynamic_cast<T*>(FindNode(name));
  }

  // Removes this component from its object at the end of the frame; it gets no
  // further hooks.
  void RemoveSelf();
  bool removed() const { return removed_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class Node;
  Node* FindNode(const std::string& name) const;
  void Attach(Node& node, Engine& engine);

  Node* node_ = nullptr;
  Engine* engine_ = nullptr;
  std::unique_ptr<RoutineRunner> routines_;
  nlohmann::json props_;
  bool started_ = false;
  bool removed_ = false;
};

// The one-instance rule: the first live object of T fills `instance`; a later copy
// removes itself. The slot empties when that object ends with its screen.
//
//   class ClsPlay : public Component, public InstanceSlot<ClsPlay> {
//     void Awake() override { if (!ClaimInstance()) return; ... }
//   };
template <class T>
class InstanceSlot {
 public:
  inline static T* instance = nullptr;

 protected:
  // Fills the slot, or removes the calling copy and returns false when it is taken.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (instance != nullptr && instance != self) {
      self->RemoveSelf();
      return false;
    }
    instance = self;
    claimed_ = true;
    return true;
  }
  ~InstanceSlot() {
    if (claimed_) instance = nullptr;
  }

 private:
  bool claimed_ = false;
};

}  // namespace engine
