// The start-up screen's screen loader.
#pragma once

#include <string>

#include "engine/component.h"

class LoadingSceneManager : public engine::Component,
                            public engine::InstanceSlot<LoadingSceneManager> {
 public:
  void Awake() override { ClaimInstance(); }

  // Remembers `sceneName` and asks for the switch to it at the next frame.
  void LoadScene(const std::string& sceneName);

  // The name of the screen last asked for.
  std::string nextScene;
};
