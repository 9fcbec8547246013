// The Counter fixture screen's component: a button that counts its taps, a
// slider switching the music, the back key and the pause notices written to a
// status text, and a text blinking on a routine. The harness and script tests
// drive the engine through it.
#pragma once

#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"

class Counter : public engine::Component {
 public:
  // Seconds the blinking text stays shown, then hidden.
  static constexpr double kBlinkSeconds = 0.4;

  void Awake() override {
    count_ = FindObject<engine::Text>("txtCount");
    status_ = FindObject<engine::Text>("txtStatus");
    blink_ = FindObject<engine::Text>("txtBlink");
    FindObject<engine::Slider>("SldMusic")->onValueChanged = [this](float value) {
      if (value > 0.5f) {
        engine().audio().PlayMusic("MenuMusic", 0.6f);
      } else {
        engine().audio().StopMusic();
      }
    };
  }
  void Start() override { StartCoroutine(Blink()); }
  void Update() override {
    if (engine().backKeyHeld()) status_->text = "back key";
  }
  void OnApplicationPause(bool paused) override { status_->text = paused ? "paused" : "resumed"; }

  // The button: counts the taps, with a click sound.
  void CountClick() {
    count_->text = std::to_string(++taps_);
    engine().audio().PlayEffect("AClipBtn", 1);
  }

 private:
  engine::Task Blink() {
    for (;;) {
      blink_->SetActive(true);
      co_await engine::WaitForSeconds(kBlinkSeconds);
      blink_->SetActive(false);
      co_await engine::WaitForSeconds(kBlinkSeconds);
    }
  }

  int taps_ = 0;
  engine::Text* count_ = nullptr;
  engine::Text* status_ = nullptr;
  engine::Text* blink_ = nullptr;
};

// Registers the Counter component for the fixture screen.
inline void RegisterCounter(engine::ComponentRegistry& registry) {
  registry.Add<Counter>("Counter").Handler("CountClick", &Counter::CountClick);
}
