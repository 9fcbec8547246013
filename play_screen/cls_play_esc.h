// The back-key watcher of the play screen: with no popup or help page open (their
// close buttons take the key first), a press leaves for the menu as the menu
// button does.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class ClsPlayEsc : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  // The top bar's menu button.
  engine::Button* menuButton_ = nullptr;
};
