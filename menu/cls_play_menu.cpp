/*
 * Runs the main menu: it finds the screen's objects, loads the saved records, fits the groups to
 * the screen width and shows or hides the popups. Awake has to come first, since it claims the
 * instance and fills the object pointers the other methods use. Start then lays out the screen,
 * loads the saves, fills the texts and starts the music, while a resize repeats only the layout.
 * Button handlers reach the menu through `instance`, and the numbers on show are read from
 * ClsData.
 */
#include "menu/cls_play_menu.h"

#include <algorithm>
#include <initializer_list>

#include "board/items.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "menu/cls_rank_mgr.h"
#include "menu/menu_hooks.h"
#include "platform/clock.h"
#include "play_screen/cls_item_text.h"
#include "sound/cls_sound_manager.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/number_format.h"
#include "state/save_files.h"
#include "state/screen_size.h"

namespace {

// One line of the width rule: from this width on, these scales; 0 keeps the
// screen data's own scale.
struct WidthStep {
  float fromWidth;
  float bottomLeft;
  float topAndCentre;
  float popups;
};

// Runs from wide to narrow and ends at 0, so that every width has a step: 1150 lies between 1100
// and 1210 and takes 0.45, 0.75 and 0.8.
constexpr WidthStep kWidthSteps[] = {
    {1400, 0, 0, 0},           {1210, 0.45f, 0.8f, 0.8f},  {1100, 0.45f, 0.75f, 0.8f},
    {1000, 0.45f, 0.7f, 0.7f}, {900, 0.45f, 0.65f, 0.65f}, {850, 0.45f, 0.6f, 0.6f},
    {750, 0.45f, 0.5f, 0.5f},  {0, 0.45f, 0.45f, 0.45f},
};

// The bottom buttons stand in rows of three across the whole width; margins and gaps are
// in the bottom group's units.
constexpr std::size_t kRowLength = 3;
constexpr float kRowMargin = 40;
constexpr float kRowGap = 20;

// Lays the buttons of the bottom group, a group anchored to the screen's bottom-left corner,
// in rows of three that fill the width of a screen `screenWidth` pixels wide. The group's
// scale holds for the margins and gaps (never less than a thumb's gap) and for a button's
// height; a button that scale would make shorter than a thumb's minimum is scaled up to it,
// its label with it.
void SpreadAcrossTheWidth(engine::Node* group, float screenWidth) {
  if (!group) return;
  // Must not be zero, as sizes and positions are divided by it below. The lengths computed from
  // here on are in screen pixels until that division.
  const float scale = group->localScale().x;
  const float dp = engine::DpPixels(screenWidth);
  const float gap = std::max(kRowGap * scale, engine::kTouchGapDp * dp);
  const float margin = std::max(kRowMargin * scale, engine::kTouchGapDp * dp);
  // Three buttons, two gaps and two margins make up the screen width. With a width of 960, a
  // margin of 20 and a gap of 10, a button gets (960 - 40 - 20) / 3 = 300.
  const float width = (screenWidth - 2 * margin - (kRowLength - 1) * gap) / kRowLength;
  const auto& buttons = group->children();
  // Rounds up, so that a part-filled row counts: 7 buttons give (7 + 2) / 3 = 3 rows.
  const std::size_t rows = (buttons.size() + kRowLength - 1) / kRowLength;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node& button = *buttons[i];
    const float height = std::max(button.size().y * scale, engine::kTouchDp * dp);
    // At least 1: a button 100 units high at scale 0.45 covers 45 pixels, and a minimum of 90
    // would make `grow` 2.
    const float grow = height / (button.size().y * scale);
    const std::size_t column = i % kRowLength;
    // Heights are measured from the bottom, while the first button belongs in the top row: of 7
    // buttons, number 0 has two rows below it and number 6 has none.
    const std::size_t rowsBelow = rows - 1 - i / kRowLength;
    // Positions are button centres. In the example of 960 pixels they fall at 170, 480 and 790,
    // and the last button ends at 940, one margin from the edge.
    const float x = margin + width / 2 + static_cast<float>(column) * (width + gap);
    // The row step uses this button's own height, so rows line up as long as the buttons are
    // equally tall.
    const float y = margin + height / 2 + static_cast<float>(rowsBelow) * (height + gap);
    button.SetLocalScale({grow, grow});
    // The group's scale and the button's own both multiply this size, so the width is divided by
    // both: 300 / (0.45 * 2) is about 333 units. The height stays as it was, because `grow`
    // already enlarges it.
    button.SetSize({width / (scale * grow), button.size().y});
    // A position is subject to the group's scale alone, so `grow` takes no part here.
    button.SetLocalPosition({x / scale, y / scale});
  }
}

// A node that was not found counts as hidden.
bool Shown(const engine::Node* node) {
  return node && node->activeSelf();
}

constexpr std::int32_t kItemStock = 99;

}  // namespace

void ClsPlayMenu::Awake() {
  if (!ClaimInstance()) return;
  FindObjects();
  save_files::SetSaveDirectory();
  // StartSequence hides the three popups again near its end, so they are active while the ranking
  // and the shop are set up. PanPopUP is not in that list and stays shown.
  engine::ShowAll({PanPopUP, PopUPSetting, PopUPRanking, PopUPShop}, true);
  engine::ShowAll({PopUpCloud}, false);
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
  // Outside the CatchAll, so that the music starts even when a step of the sequence has failed.
  if (auto* sound = ClsSoundManager::instance) sound->StartMusic(ClsSoundManager::kMenuMusic);
}

void ClsPlayMenu::StartSequence() {
  FitToScreen();
  const platform::DateTime now = platform::Now();
  // Blanked before FileRankLoad, so that no row of an earlier visit lingers where the load fills
  // none in.
  for (GameRankInfo& row : ClsData::GameRankCurr) row = GameRankInfo(0, 0, 0, false, now);
  FileGamePlayTotalLoad();
  // Has to follow the load of the totals, which would otherwise overwrite the topped-up stocks.
  SetItem99();
  FileRankLoad();
  if (ClsRankMgr* ranking = ClsRankMgr::instance) {
    ranking->CreateItem();
    // Comes after FileRankLoad, so that the list is filled from the loaded rows.
    ranking->RankReset();
  }
  if (RewardShopHook* shop = RewardShopHook::current()) shop->FindAdScript();
  engine::ShowAll({PopUPSetting, PopUPRanking, PopUpCloud, PopUPShop, PanGameQuitPopUP}, false);
  WriteRecords();
  if (ClsItemText* items = ClsItemText::instance) {
    items->SetBonusText();
    items->SetUseridText();
  }
}

void ClsPlayMenu::OnScreenResize() {
  FitToScreen();
}

void ClsPlayMenu::FitToScreen() {
  ScreenSetWidth(RecordScreenSize(engine()));
}

void ClsPlayMenu::ScreenSetWidth(float w_) {
  const WidthStep& step = engine::StepForWidth(kWidthSteps, w_);
  engine::ScaleAll({ImgBL}, step.bottomLeft);
  // Needs the scale set on the line above, which it reads back from the group. It leaves button
  // heights alone and sets scales outright, so repeated resizes do not add up.
  SpreadAcrossTheWidth(ImgBL, w_);
  engine::ScaleAllForTouch({ImgTL, ImgTM, ImgTR, ImgCenter}, step.topAndCentre, w_);
  engine::ScaleAllForTouch({PopUPSetting, PopUPRanking, PanGameQuitPopUP, PopUPShop, PopUpCloud},
                           step.popups, w_);
}

void ClsPlayMenu::SetItem99() {
  // Stocks above 99 were claimed in the shop and stay.
  for (const Item& item : kItems) {
    // `count` points to a member of the totals, so one loop serves every stock listed in kItems.
    std::int32_t& stock = ClsData::GamePlayTotal.*item.count;
    stock = std::max(stock, kItemStock);
  }
  if (ClsItemText* items = ClsItemText::instance) items->SetBonusText();
}

void ClsPlayMenu::WriteRecords() {
  SetMenuTopScore();
  engine::Write(TopNumber, FormatNumber(ClsData::GamePlayTotal.MaxValue_));
  engine::Write(TopNumber2, FormatNumber(ClsData::GamePlayTotal.MaxValue_));
  SetTxtDia();
}

// Kept apart from the other records because closing the cloud popup refreshes this text alone.
void ClsPlayMenu::SetMenuTopScore() {
  engine::Write(TopScore, FormatNumber(ClsData::GameRankCurr[0].Score));
}

void ClsPlayMenu::SetTxtDia() {
  engine::Write(TxtDia, FormatNumber(ClsData::GamePlayTotal.Money_));
}

void ClsPlayMenu::PopupSettingOpenClick() {
  CatchAll("ClsPlayMenu::PopupSettingOpenClick Error=",
           [this] { engine::ShowAll({PopUPSetting}, true); });
}

void ClsPlayMenu::PopupRankingOpenClick() {
  CatchAll("ClsPlayMenu::PopupRankingOpenClick Error=",
           [this] { engine::ShowAll({PopUPRanking}, true); });
}

void ClsPlayMenu::BtnShopPopupClick() {
  engine::ShowAll({PopUPShop}, true);
}

void ClsPlayMenu::BtnQuitPopupClick() {
  engine::ShowAll({PanGameQuitPopUP}, true);
}

// The cloud popup is not closed here: it has its own close button, which also has to clear the
// cloud flags.
void ClsPlayMenu::PopUpCloseClick() {
  CatchAll("ClsPlayMenu::PopUpCloseClick Error=", [this] {
    engine::ShowAll({PopUPSetting, PopUPRanking, PanGameQuitPopUP, PopUPShop}, false);
  });
}

// Called on each frame the back key is held, so repeating it must do no harm. The quit popup is
// left out of the test: when it is already up, it is simply shown again.
void ClsPlayMenu::EscMode() {
  const bool popupShown =
      Shown(PopUpCloud) || Shown(PopUPRanking) || Shown(PopUPShop) || Shown(PopUPSetting);
  if (!popupShown) BtnQuitPopupClick();
}

void ClsPlayMenu::GamePlayClick() {
  CatchAll("ClsPlayMenu::GamePlayClick Error=", [this] { engine().LoadScene("GamePlay"); });
}

// The play button's handler calls this one; GamePlayClick leads to the same screen.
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

// Static, like the sound save below, so that the confirm button can store settings without a live
// menu.
void ClsPlayMenu::FilePlaySettingSave() {
  save_files::FilePlaySettingSave();
}

void ClsPlayMenu::FileSoundSettingSave() {
  save_files::FileSoundSettingSave();
}
