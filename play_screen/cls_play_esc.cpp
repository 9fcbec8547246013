#include "play_screen/cls_play_esc.h"

#include "engine/engine.h"

void ClsPlayEsc::Awake() {
  menuButton_ = FindObject<engine::Button>("BtnGoTomenuClick");
}

void ClsPlayEsc::Update() {
  if (!engine().backKeyHeld()) return;
  // Taken, so that the key still held on the menu does not ask to quit.
  engine().TakeBackKey();
  if (menuButton_) menuButton_->Click();
}
