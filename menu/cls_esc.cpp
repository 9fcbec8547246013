#include "menu/cls_esc.h"

#include "engine/engine.h"
#include "menu/cls_play_menu.h"

void ClsEsc::Update() {
  if (!engine().backKeyHeld() || ESCFlag) return;
  ESCFlag = true;
  // Cleared on every way out, so that a failing step cannot leave the key dead.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{ESCFlag};
  if (ClsPlayMenu* menu = ClsPlayMenu::instance) menu->EscMode();
}
