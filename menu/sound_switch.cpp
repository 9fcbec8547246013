/*
 * Keeps a slider, two pictures and one flag and volume pair of ClsData::SoundSetting in step.
 * Start goes from the stored flag to the display, Switch from the slider to the flag, and both end
 * in Show.
 */
#include "menu/sound_switch.h"

SoundSwitch::SoundSwitch(bool SoundSettingStru::*onFlag, float SoundSettingStru::*volume)
    : onFlag_(onFlag), volume_(volume) {}

void SoundSwitch::Awake() {
  const nlohmann::json looks = props().is_object() ? props() : nlohmann::json::object();
  Btn = node().FindAs<engine::Image>(looks.value("Btn", "Btn"));
  BG = node().FindAs<engine::Image>(looks.value("BG", "BG"));
  BtnEnabled = looks.value("BtnEnabled", "");
  BtnDisabled = looks.value("BtnDisabled", "");
  BGEnabled = looks.value("BGEnabled", "");
  BGDisabled = looks.value("BGDisabled", "");
}

void SoundSwitch::Start() {
  // Has to come before SetV1 or SetV0, which move the slider through this pointer.
  slider_ = dynamic_cast<engine::Slider*>(&node());
  if (ClsData::SoundSetting.*onFlag_) {
    SetV1();
  } else {
    SetV0();
  }
  // Followed only after the stored state is shown: showing it is no change of
  // the player's.
  if (slider_) slider_->onValueChanged = [this](float) { Switch(); };
}

void SoundSwitch::Switch() {
  // A slider left at 0.6 counts as off and is moved back to 0; a missing slider also counts as
  // off.
  const bool on = slider_ && slider_->value() == 1;
  ClsData::SoundSetting.*onFlag_ = on;
  if (on) {
    SetV1();
  } else {
    SetV0();
  }
  Switched(on);
}

void SoundSwitch::SetV1() {
  Show(1, 100, BtnEnabled, BGEnabled);
}

void SoundSwitch::SetV0() {
  Show(0, 0, BtnDisabled, BGDisabled);
}

void SoundSwitch::Show(float value, float volume, const std::string& btnPicture,
                       const std::string& bgPicture) {
  if (slider_) slider_->SetValue(value);
  // Runs at Start too, so the stored volume is replaced by 100 or 0 to match the flag.
  ClsData::SoundSetting.*volume_ = volume;
  if (Btn) Btn->picture = btnPicture;
  if (BG) BG->picture = bgPicture;
}
