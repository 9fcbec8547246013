#include "menu/cls_play_menu.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/engine.h"
#include "menu/cls_rank_mgr.h"
#include "menu/cls_sound_manager.h"
#include "menu/menu_hooks.h"
#include "platform/clock.h"
#include "play_screen/cls_item_text.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/number_format.h"
#include "state/save_files.h"

namespace {

// One line of the width rule: from this width on, these scales; 0 keeps the
// screen data's own scale.
struct WidthStep {
  float fromWidth;
  float bottomLeft;
  float topAndCentre;
  float popups;
};

constexpr WidthStep kWidthSteps[] = {
    {1400, 0, 0, 0},           {1210, 0.45f, 0.8f, 0.8f},  {1100, 0.45f, 0.75f, 0.8f},
    {1000, 0.45f, 0.7f, 0.7f}, {900, 0.45f, 0.65f, 0.65f}, {850, 0.45f, 0.6f, 0.6f},
    {750, 0.45f, 0.5f, 0.5f},  {0, 0.45f, 0.45f, 0.45f},
};

const WidthStep& StepFor(float width) {
  for (const WidthStep& step : kWidthSteps) {
    if (width >= step.fromWidth) return step;
  }
  return kWidthSteps[std::size(kWidthSteps) - 1];
}

void ScaleAll(std::initializer_list<engine::Node*> nodes, float scale) {
  if (scale == 0) return;
  for (engine::Node* node : nodes) {
    if (node) node->SetLocalScale({scale, scale});
  }
}

void ShowAll(std::initializer_list<engine::Node*> nodes, bool shown) {
  for (engine::Node* node : nodes) {
    if (node) node->SetActive(shown);
  }
}

bool Shown(const engine::Node* node) {
  return node && node->activeSelf();
}

void Write(engine::Text* text, double value) {
  if (text) text->text = FormatNumber(value);
}

constexpr std::int32_t kItemStock = 99;

}  // namespace

void ClsPlayMenu::Awake() {
  if (!ClaimInstance()) return;
  FindObjects();
  save_files::SetSaveDirectory();
  ShowAll({PanPopUP, PopUPSetting, PopUPRanking, PopUPShop}, true);
  ShowAll({PopUpCloud}, false);
}

void ClsPlayMenu::FindObjects() {
  ImgTL = FindObject("ImgTL");
  ImgTM = FindObject("ImgTM");
  ImgTR = FindObject("ImgTR");
  ImgCenter = FindObject("ImgCenter");
  ImgBL = FindObject("ImgBL");
  PanPopUP = FindObject("PanPopUP");
  PopUPSetting = FindObject("PopUPSetting");
  PopUPRanking = FindObject("PopUPRanking");
  PopUPShop = FindObject("PopUPShop");
  PanGameQuitPopUP = FindObject("PanGameQuitPopUP");
  PopUpCloud = FindObject("PopUpCloud");
  TopScore = FindObject<engine::Text>("TopScore");
  TopNumber = FindObject<engine::Text>("TopNumber");
  TopNumber2 = FindObject<engine::Text>("TopNumber2");
  TxtDia = FindObject<engine::Text>("TxtDia");
}

void ClsPlayMenu::Start() {
  CatchAll("ClsPlayMenu::Start Error=", [this] { StartSequence(); });
  if (auto* sound = ClsSoundManager::instance) sound->StartMusic(ClsSoundManager::kMenuMusic);
}

void ClsPlayMenu::StartSequence() {
  ClsData::G_ScreenW = engine().screenWidth();
  ClsData::G_ScreenH = engine().screenHeight();
  ScreenSetWidth(ClsData::G_ScreenW);
  const platform::DateTime now = platform::Now();
  for (GameRankInfo& row : ClsData::GameRankCurr) row = GameRankInfo(0, 0, 0, false, now);
  FileGamePlayTotalLoad();
  SetItem99();
  FileRankLoad();
  if (ClsRankMgr* ranking = ClsRankMgr::instance) {
    ranking->CreateItem();
    ranking->RankReset();
  }
  if (RewardShopHook* shop = RewardShopHook::current()) shop->FindAdScript();
  ShowAll({PopUPSetting, PopUPRanking, PopUpCloud, PopUPShop, PanGameQuitPopUP}, false);
  WriteRecords();
  if (ClsItemText* items = ClsItemText::instance) {
    items->SetBonusText();
    items->SetUseridText();
  }
}

void ClsPlayMenu::ScreenSetWidth(float w_) {
  const WidthStep& step = StepFor(w_);
  ScaleAll({ImgBL}, step.bottomLeft);
  ScaleAll({ImgTL, ImgTM, ImgTR, ImgCenter}, step.topAndCentre);
  ScaleAll({PopUPSetting, PopUPRanking, PanGameQuitPopUP, PopUPShop, PopUpCloud}, step.popups);
}

void ClsPlayMenu::SetItem99() {
  GamePlayInfoS& total = ClsData::GamePlayTotal;
  // Stocks above 99 were claimed in the shop and stay.
  for (std::int32_t* stock :
       {&total.ItemUse1_, &total.ItemUse2_, &total.ItemUse3_, &total.ItemUse4_})
    *stock = std::max(*stock, kItemStock);
  if (ClsItemText* items = ClsItemText::instance) items->SetBonusText();
}

void ClsPlayMenu::WriteRecords() {
  SetMenuTopScore();
  Write(TopNumber, ClsData::GamePlayTotal.MaxValue_);
  Write(TopNumber2, ClsData::GamePlayTotal.MaxValue_);
  SetTxtDia();
}

void ClsPlayMenu::SetMenuTopScore() {
  Write(TopScore, ClsData::GameRankCurr[0].Score);
}

void ClsPlayMenu::SetTxtDia() {
  Write(TxtDia, ClsData::GamePlayTotal.Money_);
}

void ClsPlayMenu::PopupSettingOpenClick() {
  CatchAll("ClsPlayMenu::PopupSettingOpenClick Error=", [this] { ShowAll({PopUPSetting}, true); });
}

void ClsPlayMenu::PopupRankingOpenClick() {
  CatchAll("ClsPlayMenu::PopupRankingOpenClick Error=", [this] { ShowAll({PopUPRanking}, true); });
}

void ClsPlayMenu::BtnShopPopupClick() {
  ShowAll({PopUPShop}, true);
}

void ClsPlayMenu::BtnQuitPopupClick() {
  ShowAll({PanGameQuitPopUP}, true);
}

void ClsPlayMenu::PopUpCloseClick() {
  CatchAll("ClsPlayMenu::PopUpCloseClick Error=", [this] {
    ShowAll({PopUPSetting, PopUPRanking, PanGameQuitPopUP, PopUPShop}, false);
  });
}

void ClsPlayMenu::EscMode() {
  const bool popupShown =
      Shown(PopUpCloud) || Shown(PopUPRanking) || Shown(PopUPShop) || Shown(PopUPSetting);
  if (!popupShown) BtnQuitPopupClick();
}

void ClsPlayMenu::GamePlayClick() {
  CatchAll("ClsPlayMenu::GamePlayClick Error=", [this] { engine().LoadScene("GamePlay"); });
}

void ClsPlayMenu::GamePlayClick5() {
  CatchAll("ClsPlayMenu::GamePlayClick5 Error=", [this] { engine().LoadScene("GamePlay"); });
}

void ClsPlayMenu::FileGamePlayTotalLoad() {
  save_files::FileGamePlayTotalLoad();
}

void ClsPlayMenu::FileRankLoad() {
  save_files::FileRankLoad();
}

void ClsPlayMenu::SetGameScoreInfo() {
  save_files::SetGameScoreInfo();
}

void ClsPlayMenu::FilePlaySettingSave() {
  save_files::FilePlaySettingSave();
}

void ClsPlayMenu::FileSoundSettingSave() {
  save_files::FileSoundSettingSave();
}
