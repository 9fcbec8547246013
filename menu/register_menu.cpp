/*
 * Ties the component and handler names, given as strings, to the menu's classes and methods. The
 * strings are separate from the C++ names, so renaming a method leaves its string as it was, and
 * the compiler does not notice when the two differ.
 */
#include "menu/register_menu.h"

#include "menu/cls_esc.h"
#include "menu/cls_menu_click.h"
#include "menu/cls_music_mgr.h"
#include "menu/cls_play_menu.h"
#include "menu/cls_rank.h"
#include "menu/cls_rank_close.h"
#include "menu/cls_rank_mgr.h"
#include "menu/cls_settings.h"
#include "menu/cls_sound_mgr.h"
#include "menu/motion_switch.h"
#include "state/lang_text.h"

namespace {

void RegisterMenuClick(engine::ComponentRegistry& registry) {
  registry.Add<ClsMenuClick>("ClsMenuClick")
      .Handler("BtnPlayStartClick", &ClsMenuClick::BtnPlayStartClick)
      .Handler("BtnSettingClick", &ClsMenuClick::BtnSettingClick)
      .Handler("BtnRankingClick", &ClsMenuClick::BtnRankingClick)
      .Handler("BtnShopPopupClick", &ClsMenuClick::BtnShopPopupClick)
      .Handler("BtnQuitPopupClick", &ClsMenuClick::BtnQuitPopupClick)
      .Handler("BtnQuitClick", &ClsMenuClick::BtnQuitClick)
      .Handler("PopUpCloseClick", &ClsMenuClick::PopUpCloseClick)
      .Handler("BtnSaveSetting", &ClsMenuClick::BtnSaveSetting)
      .Handler("BtnSignOutClick", &ClsMenuClick::BtnSignOutClick)
      .Handler("SaveToCloudPopupShow", &ClsMenuClick::SaveToCloudPopupShow)
      .Handler("LoadFromCloudPopupShow", &ClsMenuClick::LoadFromCloudPopupShow)
      .Handler("CloudStart", &ClsMenuClick::CloudStart)
      .Handler("CloudPopupHide", &ClsMenuClick::CloudPopupHide);
}

}  // namespace

void RegisterMenuComponents(engine::ComponentRegistry& registry) {
  // Only the two play handlers are bound on the menu itself; the popup buttons have their handlers
  // on ClsMenuClick.
  registry.Add<ClsPlayMenu>("ClsPlayMenu")
      .Handler("GamePlayClick", &ClsPlayMenu::GamePlayClick)
      .Handler("GamePlayClick5", &ClsPlayMenu::GamePlayClick5);
  RegisterMenuClick(registry);
  registry.Add<ClsEsc>("ClsEsc");
  registry.Add<ClsRankMgr>("ClsRankMgr");
  // The row template needs this component: ClsRankMgr::BuildRow throws for a row without a
  // ClsRank.
  registry.Add<ClsRank>("ClsRank");
  registry.Add<ClsRankClose>("ClsRankClose")
      .Handler("PopRankingCloseClick", &ClsRankClose::PopRankingCloseClick);
  // The language switches need no handler here, since ClsSettings::Start binds their callbacks in
  // code.
  registry.Add<ClsSettings>("ClsSettings")
      .Handler("BtnPopUPCloseClick", &ClsSettings::BtnPopUPCloseClick);
  registry.Add<MotionSwitch>("MotionSwitch");
  // SwitchSound is the public way to SoundSwitch::Switch, which is protected and cannot be named
  // here. SetV1 and SetV0 are inherited public methods.
  registry.Add<ClsSoundMgr>("ClsSoundMgr")
      .Handler("SwitchSound", &ClsSoundMgr::SwitchSound)
      .Handler("SetV1", &ClsSoundMgr::SetV1)
      .Handler("SetV0", &ClsSoundMgr::SetV0);
  registry.Add<ClsMusicMgr>("ClsMusicMgr")
      .Handler("SwitchMusic", &ClsMusicMgr::SwitchMusic)
      .Handler("SetV1", &ClsMusicMgr::SetV1)
      .Handler("SetV0", &ClsMusicMgr::SetV0);
  registry.Add<LangText>("LangText");
}
