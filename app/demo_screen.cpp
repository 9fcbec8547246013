/*
 * Awake looks up the screen's objects and hooks up the slider and toggles, whose callbacks work
 * through the saved pointers. Start then launches the blinking routine, which runs beside the
 * per-frame Update.
 */
#include "app/demo_screen.h"

#include <string>

#include "engine/engine.h"

namespace app {

void DemoScreen::Awake() {
  txtScore_ = FindObject<engine::Text>("txtScore");
  txtMusic_ = FindObject<engine::Text>("txtMusic");
  txtBlink_ = FindObject<engine::Text>("txtBlink");
  txtStatus_ = FindObject<engine::Text>("txtStatus");
  panScore_ = FindObject<engine::Image>("PanScore");
  if (auto* slider = FindObject<engine::Slider>("SldMusic")) {
    slider->onValueChanged = [this](float value) {
      // Exactly 0.5 counts as off.
      const bool on = value > 0.5f;
      txtMusic_->text = on ? "on" : "off";
      if (on) {
        engine().audio().PlayMusic("MenuMusic", 0.6f);
      } else {
        engine().audio().StopMusic();
      }
    };
  }
  for (const char* name : {"TglBlue", "TglGreen", "TglRed"}) {
    auto* toggle = FindObject<engine::Toggle>(name);
    if (!toggle) continue;
    toggle->onValueChanged = [this, toggle](bool on) {
      // Only a toggle being switched on passes its colour to the panel.
      if (!on) return;
      panScore_->color = toggle->color;
      engine().audio().PlayEffect("AClipPop", 1);
    };
  }
}

void DemoScreen::Start() {
  StartCoroutine(Blink());
}

void DemoScreen::Update() {
  // The text stays after the key is released, until a pause notice overwrites it.
  if (engine().backKeyHeld()) txtStatus_->text = "back key";
}

void DemoScreen::OnApplicationPause(bool paused) {
  txtStatus_->text = paused ? "paused" : "resumed";
}

void DemoScreen::BtnTapClick() {
  ++taps_;
  txtScore_->text = std::to_string(taps_);
  engine().audio().PlayEffect("AClipBtn", 1);
}

engine::Task DemoScreen::Blink() {
  for (;;) {
    txtBlink_->SetActive(true);
    co_await engine::WaitForSeconds(0.4);
    txtBlink_->SetActive(false);
    // Without this second wait the loop would show the text again at once, and it would never be
    // seen hidden.
    co_await engine::WaitForSeconds(0.4);
  }
}

}  // namespace app
