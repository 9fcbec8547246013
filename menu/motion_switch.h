// The reduce-motion switch of the settings popup: a slider on the component's
// own object (value 1 is on) with a knob `Btn` and a background `BG` that show
// its state. It edits view_settings' reduceMotion and writes that file at once.
//
// Screen-data props: "BGEnabled" and "BGDisabled" (the background picture for
// on and off).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"

class MotionSwitch : public engine::Component {
 public:
  void Awake() override;
  // Shows the stored setting, then follows the slider.
  void Start() override;

 private:
  void Show(bool on);

  engine::Slider* slider_ = nullptr;
  engine::Image* background_ = nullptr;
  std::string backgroundOn_;
  std::string backgroundOff_;
};
