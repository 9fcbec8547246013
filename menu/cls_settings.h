// The language part of the settings popup: the exclusive Korean and English
// switches, which edit ClsData.PlaySetting.LangSelect (0 English, 1 Korean), and
// the popup's close button.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class ClsSettings : public engine::Component {
 public:
  engine::Toggle* LangK = nullptr;
  engine::Toggle* LangE = nullptr;

  // Finds the two switches inside the popup.
  void Awake() override;
  // Turns on the switch of the stored language, then follows the switches.
  void Start() override;

  // The Korean switch changed to `Flag_`.
  void BtnLangKClick(bool Flag_);
  // The English switch changed to `Flag_`.
  void BtnLangEClick(bool Flag_);
  // Keeps the language the switches show and closes the popups; stores nothing.
  void BtnPopUPCloseClick();
};
