// The back-key watcher of the main menu: while the key is held, the menu hears
// of it once per frame (the quit question, unless another popup is shown).
#pragma once

#include "engine/component.h"

class ClsEsc : public engine::Component {
 public:
  void Update() override;

 private:
  // True while a back-key action is being handled.
  bool ESCFlag = false;
};
