/*
 * Shows the stored reduce-motion setting on a slider and background, then stores each change the
 * slider reports.
 */
#include "menu/motion_switch.h"

#include "state/view_settings.h"

void MotionSwitch::Awake() {
  const nlohmann::json looks = props().is_object() ? props() : nlohmann::json::object();
  slider_ = dynamic_cast<engine::Slider*>(&node());
  background_ = node().FindAs<engine::Image>("BG");
  backgroundOn_ = looks.value("BGEnabled", "");
  backgroundOff_ = looks.value("BGDisabled", "");
}

void MotionSwitch::Start() {
  Show(view_settings::Current().reduceMotion);
  // On an object that is not a slider, the background still shows the setting, but nothing can
  // change it.
  if (!slider_) return;
  slider_->onValueChanged = [this](float value) {
    // The setting has to change before Save, which takes no value of its own.
    view_settings::Current().reduceMotion = value == 1;
    view_settings::Save();
    Show(value == 1);
  };
}

void MotionSwitch::Show(bool on) {
  if (slider_) slider_->SetValue(on ? 1 : 0);
  if (background_) background_->picture = on ? backgroundOn_ : backgroundOff_;
}
