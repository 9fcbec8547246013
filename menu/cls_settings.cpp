/*
 * Ties the two language switches to SwitchLanguage. Start shows the stored language before it
 * binds the callbacks; after that a change of either switch applies the language of the one that
 * is on. Closing the popup applies it once more.
 */
#include "menu/cls_settings.h"

#include "engine/engine.h"
#include "menu/cls_play_menu.h"
#include "state/cls_data.h"
#include "state/language_switch.h"
#include "state/log_mgr.h"

namespace {

bool IsOn(const engine::Toggle* toggle) {
  return toggle && toggle->isOn();
}

}  // namespace

void ClsSettings::Awake() {
  LangK = node().FindAs<engine::Toggle>("LangK");
  LangE = node().FindAs<engine::Toggle>("LangE");
}

void ClsSettings::Start() {
  engine::Toggle* stored = ClsData::PlaySetting.LangSelect == 1 ? LangK : LangE;
  if (stored) stored->SetIsOn(true);
  // Bound after the first state is shown, so that showing it changes nothing.
  if (LangK) LangK->onValueChanged = [this](bool on) { BtnLangKClick(on); };
  if (LangE) LangE->onValueChanged = [this](bool on) { BtnLangEClick(on); };
}

// Ignores the flag and reads the switch itself, so the callback of a switch going off changes
// nothing.
void ClsSettings::BtnLangKClick(bool /*Flag_*/) {
  if (IsOn(LangK)) SwitchLanguage(engine(), 1);
}

void ClsSettings::BtnLangEClick(bool /*Flag_*/) {
  if (IsOn(LangE)) SwitchLanguage(engine(), 0);
}

void ClsSettings::BtnPopUPCloseClick() {
  // With neither switch on, or LangK missing, this selects English.
  SwitchLanguage(engine(), IsOn(LangK) ? 1 : 0);
  CatchAll("ClsSettings::BtnPopUPCloseClick Error=", [] {
    if (ClsPlayMenu* menu = ClsPlayMenu::instance) menu->PopUpCloseClick();
  });
}
