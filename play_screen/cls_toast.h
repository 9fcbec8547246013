// A short message over the board that says why a tap did nothing, such as an
// undo that cannot be paid for. It stays for a moment, then hides.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine_runner.h"
#include "engine/task.h"

class ClsToast : public engine::Component, public engine::InstanceSlot<ClsToast> {
 public:
  // How long a message stays, in game seconds.
  static constexpr double kShownSeconds = 1.5;

  // Claims the slot; the component sits on the message's own panel.
  void Awake() override;
  // Shows `text`, in place of a message still shown, for kShownSeconds.
  void Show(const std::string& text);

 private:
  engine::Task HideLater();

  engine::Text* text_ = nullptr;
  engine::RoutineId hiding_ = 0;
};
