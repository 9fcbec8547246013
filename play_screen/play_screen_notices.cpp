/*
 * Forwards each notice to the component that draws it. The target's instance pointer is read anew
 * on every call, so nothing is kept here across a change of screen, and a notice that finds no
 * instance is dropped.
 */
#include "play_screen/play_screen_notices.h"

#include "play_screen/cls_item_popup_mgr.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_obj.h"

void PlayScreenNotices::ScoresChanged() {
  if (auto* display = ClsPlayObj::instance) display->GamePlayScoreWrite();
}

void PlayScreenNotices::ItemTextsChanged() {
  if (auto* texts = ClsItemText::instance) texts->SetBonusText();
}

void PlayScreenNotices::ItemTwoUsed() {
  if (auto* texts = ClsItemText::instance) texts->SetBonusText2();
}

void PlayScreenNotices::MoneyChanged() {
  if (auto* texts = ClsItemText::instance) texts->SetPlayMoneyText();
}

void PlayScreenNotices::GameOver(double score, double maxValue) {
  if (auto* display = ClsPlayObj::instance) display->ShowPopupGameOver(score, maxValue);
}

void PlayScreenNotices::ItemPopupDone() {
  if (auto* popup = ClsItemPopupMgr::instance) popup->BonusPopUpCloseClick();
}
