#include "play_screen/cls_play_obj.h"

#include <algorithm>

#include "board/cls_play.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "play_screen/new_best_banner.h"
#include "sound/cls_sound_manager.h"
#include "state/cls_data.h"
#include "state/number_format.h"
#include "state/save_files.h"
#include "state/screen_size.h"

namespace {

// One row of the layout table: the scales from a screen width on, and the item
// popup's height. A scale of 0 leaves the screen data's own scale.
struct WidthStep {
  float fromWidth;
  float playArea;
  float popups;
  float help;
  float bonusPopupY;
};

constexpr WidthStep kWidthSteps[] = {
    {1400, 0, 0, 0, 920},           {1210, 0.8f, 0.8f, 0.8f, 860},   {1100, 0.75f, 0.7f, 0.7f, 810},
    {1000, 0.7f, 0.6f, 0.6f, 800},  {900, 0.65f, 0.55f, 0.55f, 720}, {850, 0.6f, 0.5f, 0.5f, 700},
    {750, 0.5f, 0.45f, 0.45f, 650}, {0, 0.45f, 0.45f, 0.45f, 600},
};

}  // namespace

void ClsPlayObj::Awake() {
  if (!ClaimInstance()) return;
  Serve();
  PanPopUP = FindObject("PanPopUP");
  ImgPlay = FindObject("ImgPlay");
  ImgTL = FindObject("ImgTL");
  ImgTM = FindObject("ImgTM");
  ImgTR = FindObject("ImgTR");
  PanBonusPopUP = FindObject("PanBonusPopUP");
  PanGameOverPopUP = FindObject("PanGameOverPopUP");
  PanRestartPopUP = FindObject("PanRestartPopUP");
  PanHelp = FindObject("PanHelp");
  txtScore = FindObject<engine::Text>("txtScore");
  txtTopScore = FindObject<engine::Text>("txtTopScore");
  txtRescue = FindObject<engine::Text>("txtRescue");
  txtGameOverScore = FindObject<engine::Text>("txtGameOverScore");
  txtGameOverRescue = FindObject<engine::Text>("txtGameOverRescue");
  txtGameOverNewBest = FindObject("txtGameOverNewBest");
}

void ClsPlayObj::Start() {
  engine::ShowAll({PanPopUP}, true);
  engine::ShowAll({PanBonusPopUP, PanGameOverPopUP, PanRestartPopUP, PanHelp}, false);
  FitToScreen();
  GamePlayScoreWrite();
  if (auto* sound = ClsSoundManager::instance) sound->StartMusic(ClsSoundManager::kPlayMusic);
  if (ClsData::PlaySetting.FirstGame) {
    ClsData::PlaySetting.FirstGame = false;
    save_files::FilePlaySettingSave();
    ShowPanHelp();
    if (ClsPlay* play = ClsPlay::instance) play->BeginFirstGameHint();
  }
}

void ClsPlayObj::OnScreenResize() {
  FitToScreen();
}

void ClsPlayObj::FitToScreen() {
  ScreenSetWidth(RecordScreenSize(engine()));
}

void ClsPlayObj::GamePlayScoreWrite() {
  const double score = ClsData::GamePlayCurr.Score_;
  ShowNumber(txtScore, score);
  // While a game passes the best, BEST follows its score; the record itself is
  // written at the end of the game.
  ShowNumber(txtTopScore, std::max(ClsData::GamePlayTotal.Score_, score));
  ShowNumber(txtRescue, ClsData::GamePlayCurr.MaxValue_);
}

void ClsPlayObj::CurrAddTotal() {
  ClsPlay::RaiseBestFigures();
}

void ClsPlayObj::ShowPopupGameOver(double Score_, double MaxValue_) {
  txtGameOverScore->text = FormatNumber(Score_);
  txtGameOverRescue->text = FormatNumber(MaxValue_);
  // The totals take the game's figures after the popup opens; a game left for the
  // menu and resumed has already put its score so far into them, hence "at least".
  engine::ShowAll({txtGameOverNewBest}, Score_ > 0 && Score_ >= ClsData::GamePlayTotal.Score_);
  engine::ShowAll({PanGameOverPopUP}, true);
}

void ClsPlayObj::ShowNewBest() {
  if (NewBestBanner* banner = NewBestBanner::instance) banner->Show();
}

void ClsPlayObj::HidePopupGameOver() {
  engine::ShowAll({PanGameOverPopUP}, false);
}

void ClsPlayObj::ShowPanRestart() {
  engine::ShowAll({PanRestartPopUP}, true);
}

void ClsPlayObj::HidePanRestart() {
  engine::ShowAll({PanRestartPopUP}, false);
}

void ClsPlayObj::ShowPanHelp() {
  engine::ShowAll({PanHelp}, true);
}

void ClsPlayObj::HidePanHelp() {
  engine::ShowAll({PanHelp}, false);
}

void ClsPlayObj::ScreenSetWidth(float w_) {
  const WidthStep& step = engine::StepForWidth(kWidthSteps, w_);
  engine::ScaleAllForTouch({ImgPlay, ImgTL, ImgTM, ImgTR}, step.playArea, w_);
  engine::ScaleAllForTouch({PanBonusPopUP, PanGameOverPopUP, PanRestartPopUP}, step.popups, w_);
  // The help page keeps its rule's scale: the animal figures built into it carry rescue
  // counters that stay empty there, yet would count as small texts and blow the page up.
  engine::ScaleAll({PanHelp}, step.help);
  ScreenSetPanBonusPopUPWidth(w_);
}

void ClsPlayObj::ScreenSetPanBonusPopUPWidth(float w_) {
  if (PanBonusPopUP)
    PanBonusPopUP->SetLocalPosition({0, engine::StepForWidth(kWidthSteps, w_).bonusPopupY});
}
