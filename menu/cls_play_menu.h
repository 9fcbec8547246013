// The main menu screen.
// NOTE: for now it only loads the records and offers the play button; the
// records, ranking, settings and shop popups join it later.
#pragma once

#include "engine/component.h"

class ClsPlayMenu : public engine::Component, public engine::InstanceSlot<ClsPlayMenu> {
 public:
  void Awake() override;
  void Start() override;

  // The play button: starts or resumes a game.
  void GamePlayClick5();
};
