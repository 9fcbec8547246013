// The on/off switch of the settings popup shared by the effects and the music
// switch: a slider on the component's own object (value 1 is on) and two
// pictures, the knob `Btn` and the background `BG`, that show its state.
//
// Screen-data props: "Btn" and "BG" (names of the two pictures inside the
// switch's object; default "Btn" and "BG"), and "BtnEnabled", "BtnDisabled",
// "BGEnabled", "BGDisabled" (the picture names for on and off).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "state/cls_data.h"

class SoundSwitch : public engine::Component {
 public:
  engine::Image* Btn = nullptr;
  engine::Image* BG = nullptr;
  std::string BtnEnabled;
  std::string BtnDisabled;
  std::string BGEnabled;
  std::string BGDisabled;

  // Finds the pictures and reads their on and off looks.
  void Awake() override;
  // Follows the slider and shows the stored setting.
  void Start() override;

  // Shows the switch as on and sets the volume to 100.
  void SetV1();
  // Shows the switch as off and sets the volume to 0.
  void SetV0();

 protected:
  // `onFlag` and `volume` are the fields of ClsData::SoundSetting this switch edits.
  SoundSwitch(bool SoundSettingStru::*onFlag, float SoundSettingStru::*volume);
  // Stores the slider's new state: exactly 1 is on.
  void Switch();
  // Called after the player turned the switch `on` or off.
  virtual void Switched(bool /*on*/) {}

 private:
  void Show(float value, float volume, const std::string& btnPicture, const std::string& bgPicture);

  bool SoundSettingStru::*onFlag_;
  float SoundSettingStru::*volume_;
  engine::Slider* slider_ = nullptr;
};
