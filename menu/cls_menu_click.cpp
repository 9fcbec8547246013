/*
 * Passes the main menu's button presses on to whichever objects are alive at that moment. The
 * WithMenu, WithShop and WithCloud helpers look their target up at each use and skip the action
 * when there is none, so the rest of the handler still runs. The cloud buttons share two flags in
 * ClsData, set when a save or load is chosen and cleared when the popup closes.
 */
#include "menu/cls_menu_click.h"

#include <string>

#include "engine/engine.h"
#include "menu/cls_play_menu.h"
#include "menu/cls_rank_mgr.h"
#include "menu/menu_hooks.h"
#include "play_screen/cls_item_text.h"
#include "sound/cls_sound_manager.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

// Runs `action` on the live menu; nothing when the menu has ended.
template <class F>
void WithMenu(F&& action) {
  if (ClsPlayMenu* menu = ClsPlayMenu::instance) action(*menu);
}

// Runs `action` on the current reward shop; nothing when there is none.
template <class F>
void WithShop(F&& action) {
  if (RewardShopHook* shop = RewardShopHook::current()) action(*shop);
}

template <class F>
void WithCloud(F&& action) {
  if (CloudPopupHook* cloud = CloudPopupHook::current()) action(*cloud);
}

// The cloud popup was chosen for `flag` (1 save, 2 load): its confirmation shows.
void ChooseCloudFlow(std::int32_t flag) {
  ClsData::G_CloudFlag = flag;
  // Both flows start at 1; for a load, CloudPopupHide rebuilds the menu only if the value has
  // become 3 by then.
  ClsData::G_CloudFlagSub = 1;
}

}  // namespace

void ClsMenuClick::BtnPlayStartClick() {
  CatchAll("ClsMenuClick::BtnPlayStartClick Error=", [] {
    WithMenu([](ClsPlayMenu& m) { m.GamePlayClick5(); });
    ClsSoundManager::Play("AClipBtn");
  });
}

void ClsMenuClick::BtnSettingClick() {
  CatchAll("ClsMenuClick::BtnSettingClick Error=", [] {
    WithMenu([](ClsPlayMenu& m) { m.PopupSettingOpenClick(); });
    ClsSoundManager::Play("AClipPop");
    // StartSequence writes the id too; writing it at each opening keeps the popup from depending
    // on the text set back then.
    if (ClsItemText* items = ClsItemText::instance) items->SetUseridText();
  });
}

void ClsMenuClick::BtnRankingClick() {
  CatchAll("ClsMenuClick::BtnRankingClick Error=", [] {
    WithMenu([](ClsPlayMenu& m) { m.PopupRankingOpenClick(); });
    if (ClsRankMgr* ranking = ClsRankMgr::instance) ranking->RankReset();
    ClsSoundManager::Play("AClipPop");
    // The local ranking is filled by now, so without online services only the logon check and the
    // report are skipped.
    if (OnlineServicesHook* online = OnlineServicesHook::current()) {
      online->checkLogon();
      online->ReportLeaderBoard();
    }
  });
}

void ClsMenuClick::BtnSignOutClick() {
  CatchAll("ClsMenuClick::BtnSignOutClick Error=", [] {
    ClsSoundManager::Play("AClipBtn");
    if (OnlineServicesHook* online = OnlineServicesHook::current()) online->SignOut();
  });
}

void ClsMenuClick::BtnShopPopupClick() {
  CatchAll("ClsMenuClick::BtnShopPopupClick Error=", [] {
    // The shop is called on both sides of the opening: SetAD1 before the popup shows, SetAD2 after
    // it. Each call looks the shop up afresh.
    WithShop([](RewardShopHook& shop) { shop.SetAD1(); });
    WithMenu([](ClsPlayMenu& m) { m.BtnShopPopupClick(); });
    ClsSoundManager::Play("AClipPop");
    WithShop([](RewardShopHook& shop) { shop.SetAD2(); });
  });
}

void ClsMenuClick::BtnQuitPopupClick() {
  CatchAll("ClsMenuClick::BtnQuitPopupClick Error=", [] {
    WithMenu([](ClsPlayMenu& m) { m.BtnQuitPopupClick(); });
    ClsSoundManager::Play("AClipPop");
  });
}

void ClsMenuClick::BtnQuitClick() {
  // This lambda captures `this` because engine() belongs to the component; most other handlers
  // need only statics.
  CatchAll("ClsMenuClick::BtnQuitClick Error=", [this] { engine().Quit(); });
}

void ClsMenuClick::PopUpCloseClick() {
  CatchAll("ClsMenuClick::PopUpCloseClick Error=", [] {
    WithMenu([](ClsPlayMenu& m) { m.PopUpCloseClick(); });
    ClsSoundManager::Play("AClipClose");
  });
}

void ClsMenuClick::BtnSaveSetting() {
  ClsSoundManager::Play("AClipClose");
  // Both saves are static calls, so the settings are stored even when no menu is alive. The popups
  // close only after both have returned.
  ClsPlayMenu::FilePlaySettingSave();
  ClsPlayMenu::FileSoundSettingSave();
  WithMenu([](ClsPlayMenu& m) { m.PopUpCloseClick(); });
}

void ClsMenuClick::SaveToCloudPopupShow() {
  CatchAll("ClsMenuClick::SaveToCloudPopupShow Error=", [] {
    // The flags are set before the popup is told to show, so they already name the flow when its
    // code runs.
    ChooseCloudFlow(1);
    WithCloud([](CloudPopupHook& cloud) { cloud.SaveToCloudPopupShow(); });
  });
}

void ClsMenuClick::LoadFromCloudPopupShow() {
  CatchAll("ClsMenuClick::LoadFromCloudPopupShow Error=", [] {
    ChooseCloudFlow(2);
    WithCloud([](CloudPopupHook& cloud) { cloud.LoadFromCloudPopupShow(); });
  });
}

void ClsMenuClick::CloudStart() {
  CatchAll("ClsMenuClick::CloudStart Error=",
           [] { WithCloud([](CloudPopupHook& cloud) { cloud.CloudStart(); }); });
}

void ClsMenuClick::CloudPopupHide() {
  CatchAll("ClsMenuClick::CloudPopupHide Error=", [this] {
    // Both flags are logged here because they are zeroed further down.
    LogMgr::ShowLog(
        "ClsMenuClick::CloudPopupHide ClsData.G_CloudFlag=" + std::to_string(ClsData::G_CloudFlag),
        true, 1);
    LogMgr::ShowLog("ClsMenuClick::CloudPopupHide ClsData.G_CloudFlagSub=" +
                        std::to_string(ClsData::G_CloudFlagSub),
                    true, 1);
    // A load that ended well: the menu is built anew to show the loaded records.
    if (ClsData::G_CloudFlag == 2 && ClsData::G_CloudFlagSub == 3) engine().LoadScene("GameMenu");
    // Reached on every close: a load given up early, with flags 2 and 1, skips the rebuild and
    // only has its top score written again.
    WithMenu([](ClsPlayMenu& m) { m.SetMenuTopScore(); });
    // Cleared only after the test above has read them; otherwise a finished load would never
    // rebuild the menu.
    ClsData::G_CloudFlag = 0;
    ClsData::G_CloudFlagSub = 0;
    // The same hide call closes the popup for a save and for a load.
    WithCloud([](CloudPopupHook& cloud) { cloud.SaveToCloudPopupHide(); });
  });
}
