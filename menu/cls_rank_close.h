// The close button of the ranking popup, on the popup itself.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class ClsRankClose : public engine::Component {
 public:
  // The ranking popup: the object this component sits on.
  engine::Node* PopUPRanking = nullptr;

  void Awake() override { PopUPRanking = &node(); }
  // Hides the ranking popup.
  void PopRankingCloseClick();
};
