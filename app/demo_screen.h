// The demo screen's one component: proves the engine and back ends end to end
// (a button, a slider switching the music, toggles, a routine, sound, the
// back key and the pause notices) until the game's screens
// replace it.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

namespace app {

class DemoScreen : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  // The big button: counts the taps.
  void BtnTapClick();

 private:
  engine::Task Blink();

  int taps_ = 0;
  engine::Text* txtScore_ = nullptr;
  engine::Text* txtMusic_ = nullptr;
  engine::Text* txtBlink_ = nullptr;
  engine::Text* txtStatus_ = nullptr;
  engine::Image* panScore_ = nullptr;
};

}  // namespace app
