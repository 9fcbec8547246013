// A fixed label in the chosen language: the text object's own text is the
// English form, the "ko" prop the Korean one. It is written when its screen
// starts and when the player changes the language, from
// ClsData.PlaySetting.LangSelect (1 Korean, anything else English).
#pragma once

#include <string>

#include "engine/component.h"
#include "state/language_switch.h"

class LangText : public engine::Component, public LanguageListener {
 public:
  // Reads the two forms.
  void Awake() override;
  // Writes the form of the chosen language.
  void Start() override;
  void OnLanguageChanged() override { Start(); }

 private:
  std::string english_;
  std::string korean_;
};
