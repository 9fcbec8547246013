/*
 * Turns button presses into calls on the play screen's other components: panels, help pages, item
 * popup, board, toast and item texts. Each is reached through its instance pointer at the moment
 * of the press and skipped when null, so the handlers keep no state of their own. Item presses
 * pass an availability check before the popup opens. Leaving and restarting follow a fixed order:
 * raise the best figures, deal with the game's files, save the totals, load the scene.
 */
#include "play_screen/cls_play_click.h"

#include "board/cls_play.h"
#include "board/items.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "play_screen/cls_item_popup_mgr.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_help.h"
#include "play_screen/cls_play_obj.h"
#include "play_screen/cls_toast.h"
#include "sound/cls_sound_manager.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/log_mgr.h"
#include "state/number_format.h"
#include "state/save_files.h"

namespace {

void Click() {
  ClsSoundManager::Play("AClipBtn");
}

// What the undo button says when it cannot act, in the chosen language.
std::string UndoRefusalText(ClsPlay::UndoRefusal refusal) {
  // The switch has no default, so a compiler that warns about unhandled enumerators can point at a
  // refusal added without its words.
  const bool korean = ClsData::PlaySetting.LangSelect == 1;
  switch (refusal) {
    case ClsPlay::UndoRefusal::kNothingToUndo:
      return korean ? "무를 수가 없습니다" : "Nothing to undo";
    case ClsPlay::UndoRefusal::kNotEnoughGems:
      return korean ? "보석이 부족합니다" : "Not enough gems";
    case ClsPlay::UndoRefusal::kNone:
      break;
  }
  return "";
}

template <class Fn>
void WithDisplay(Fn fn) {
  // With no display in the scene the press still makes its sound, as the handlers call Click
  // first.
  if (auto* display = ClsPlayObj::instance) fn(*display);
}

template <class Fn>
void WithHelp(Fn fn) {
  if (auto* help = ClsPlayHelp::instance) fn(*help);
}

// Opens item `item`'s popup when `allowed`; a refused item makes no sound.
template <class Open>
void OpenItem(bool allowed, const char* failurePrefix, Open open) {
  CatchAll(failurePrefix, [&] {
    if (!allowed) return;
    if (auto* popup = ClsItemPopupMgr::instance) open(*popup);
    // Comes last, so an open that throws stays silent too.
    Click();
  });
}

// Cancels the item popup, with the close sound.
void ClosePopup(const char* failurePrefix) {
  CatchAll(failurePrefix, [] {
    if (auto* popup = ClsItemPopupMgr::instance) popup->BonusPopUpCloseClick();
    ClsSoundManager::Play("AClipClose");
  });
}

}  // namespace

void ClsPlayClick::BtnHelpClick() {
  Click();
  WithDisplay([](ClsPlayObj& d) { d.ShowPanHelp(); });
}

void ClsPlayClick::BtnHideHelpClick() {
  Click();
  WithDisplay([](ClsPlayObj& d) { d.HidePanHelp(); });
}

void ClsPlayClick::BtnHelp1Click() {
  Click();
  WithHelp([](ClsPlayHelp& h) { h.ShowImg1(); });
}

void ClsPlayClick::BtnHelp2Click() {
  Click();
  WithHelp([](ClsPlayHelp& h) { h.ShowImg2(); });
}

void ClsPlayClick::BtnHelp3Click() {
  Click();
  WithHelp([](ClsPlayHelp& h) { h.ShowImg3(); });
}

void ClsPlayClick::BtnShowPanRestartClick() {
  Click();
  WithDisplay([](ClsPlayObj& d) { d.ShowPanRestart(); });
}

void ClsPlayClick::BtnHidePanRestartClick() {
  Click();
  WithDisplay([](ClsPlayObj& d) { d.HidePanRestart(); });
}

void ClsPlayClick::Awake() {
  engine::Write(FindObject<engine::Text>("txtUndoPrice"), FormatNumber(ClsPlay::kUndoPrice));
}

void ClsPlayClick::UndoClick() {
  CatchAll("ClsPlayClick::UndoClick Error=", [&] {
    Click();
    ClsPlay* play = ClsPlay::instance;
    if (!play) return;
    // Asked before anything is changed. On kNotEnoughGems, for instance, UndoPlayData is not
    // called and the toast says "Not enough gems", or "보석이 부족합니다" in Korean.
    const ClsPlay::UndoRefusal refusal = play->UndoRefused();
    if (refusal == ClsPlay::UndoRefusal::kNone) {
      play->UndoPlayData();
    } else if (ClsToast* toast = ClsToast::instance) {
      toast->Show(UndoRefusalText(refusal));
    }
  });
}

// The best figures are raised before the totals file is written, or the file would miss this
// game's score. The board and the current game are saved as well, so that the game can be resumed
// from the menu. The totals are written even when there is no ClsPlay.
void ClsPlayClick::GoTomenuClick() {
  CatchAll("ClsPlayClick::GoTomenuClick Error=", [&] {
    ClsPlayObj::CurrAddTotal();
    Click();
    ClsPlay* play = ClsPlay::instance;
    if (play) {
      play->FileBaseCellDataSave();
      play->FileGamePlayCurrSave();
      play->GameScoreDataCheck(false);
    }
    ClsGameCom::FileGamePlayTotalSave();
    engine().LoadScene("GameMenu");
  });
}

// Unlike leaving for the menu, this deletes the game's saved files instead of writing them, so the
// reloaded scene does not pick the old game up. The best figures are taken first, while the
// running game's score is still in the record.
void ClsPlayClick::GameRestartClick() {
  CatchAll("ClsPlayClick::GameRestartClick Error=", [&] {
    ClsPlayObj::CurrAddTotal();
    Click();
    if (auto* play = ClsPlay::instance) play->FileGamePlayInfoDelete();
    ClsGameCom::FileGamePlayTotalSave();
    engine().LoadScene("GamePlay");
  });
}

// Availability is worked out anew at each press, because a dimmed button differs only in opacity
// and its press still has to be refused here.
void ClsPlayClick::Bonus1OpenClick() {
  OpenItem(ItemAvailable(ItemNumber(1)),
           "ClsPlayClick::Bonus1OpenClick Error=", [](ClsItemPopupMgr& p) { p.Bonus1OpenClick(); });
}

void ClsPlayClick::Bonus2OpenClick() {
  OpenItem(ItemAvailable(ItemNumber(2)),
           "ClsPlayClick::Bonus2OpenClick Error=", [](ClsItemPopupMgr& p) { p.Bonus2OpenClick(); });
}

void ClsPlayClick::Bonus3OpenClick() {
  OpenItem(ItemAvailable(ItemNumber(3)),
           "ClsPlayClick::Bonus3OpenClick Error=", [](ClsItemPopupMgr& p) { p.Bonus3OpenClick(); });
}

void ClsPlayClick::Bonus4OpenClick() {
  OpenItem(ItemAvailable(ItemNumber(4)), "ClsPlayClick::BonusOpenExchClick Error=",
           [](ClsItemPopupMgr& p) { p.Bonus4OpenClick(); });
}

// The item is used first, so the saved game and the rewritten texts both hold the figures after
// the use. SetBonusText also brings the item buttons' dimming up to date.
void ClsPlayClick::BonusOpenShakeOKClick() {
  CatchAll("ClsPlayClick::BonusOpenShakeClick Error=", [&] {
    Click();
    if (auto* popup = ClsItemPopupMgr::instance) popup->BonusOpenShakeOKClick();
    if (auto* play = ClsPlay::instance) play->FileGamePlayCurrSave();
    if (auto* texts = ClsItemText::instance) texts->SetBonusText();
  });
}

void ClsPlayClick::BonusPopUpCloseClick() {
  ClosePopup("ClsPlayClick::BonusPopUpCloseClick Error=");
}

// Ends in the same cancel as BonusPopUpCloseClick; only the failure prefix differs.
void ClsPlayClick::PopUpCloseClick() {
  ClosePopup("ClsPlayClick::PopUpCloseClick Error=");
}
