#include "board/base_cell.h"

#include "board/cls_play.h"
#include "board/play_hooks.h"
#include "board_view/tile_look.h"
#include "engine/palette.h"
#include "state/log_mgr.h"

void BaseCell::Awake() {
  imgValue_ = node().FindAs<engine::Image>("ImgValue");
  txtvalue_ = node().FindAs<engine::Text>("TxtValue");
  if (props().contains("emptyColor")) color_ = engine::ResolveColor(props()["emptyColor"]);
}

void BaseCell::SetBaseCellDataFirstInit(int Bidx_, int col_, int row_, engine::Vec2 Lpos_) {
  CatchAll("BaseCell::SetBaseCellData error=", [&] {
    BaseCellBeadidx_ = Bidx_;
    BaseCellrow_ = row_;
    BaseCellcol_ = col_;
    StoreValue(0);
    Set_LocalPosition(Lpos_);
    txtvalue_->text.clear();
  });
}

void BaseCell::MirrorValueInto(std::int32_t* slot) {
  valueMirror_ = slot;
  if (slot) *slot = BaseCellvalue_;
}

void BaseCell::StoreValue(int value) {
  BaseCellvalue_ = value;
  if (valueMirror_) *valueMirror_ = value;
}

void BaseCell::SetBaseCellData(int value_) {
  StoreValue(value_);
  RefreshView();
}

void BaseCell::ValueUpCell(int Cnt_) {
  StoreValue(BaseCellvalue_ + Cnt_);
  RefreshView();
}

void BaseCell::initBaseCellData() {
  StoreValue(0);
  txtvalue_->text.clear();
  imgValue_->color = color_;
}

void BaseCell::RemoveCell() {
  initBaseCellData();
}

void BaseCell::RefreshView() {
  const engine::Color colour =
      ClsPlay::instance ? ClsPlay::instance->Getcolors_(BaseCellvalue_) : imgValue_->color;
  ShowTileValue(*imgValue_, *txtvalue_, BaseCellvalue_, colour);
}

void BaseCell::OnClick() {
  if (WorkFlag) return;
  WorkFlag = true;
  CatchAll("BaseCell::OnClick error=", [&] {
    ClsPlay* play = ClsPlay::instance;
    if (!play || play->IsPlayMoving) return;
    switch (play->PlayState_) {
      case PlayState::IsPlay:
        TapInPlay();
        break;
      case PlayState::Bonus1:
        play->PlayState_ = PlayState::IsPlay;
        ClsData::GamePlayCurr.ItemUse1_ -= 1;
        ClsData::GamePlayTotal.ItemUse1_ -= 1;
        play->RemoveTile(BaseCellBeadidx_);
        if (ItemPopupHook* popup = ItemPopupHook::current()) popup->BonusPopUpCloseClick();
        if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText();
        play->PlayStartTurnBonus1();
        break;
      case PlayState::Bonus2:
        play->PlayState_ = PlayState::IsPlay;
        ClsData::GamePlayCurr.ItemUse2_ -= 1;
        ClsData::GamePlayTotal.ItemUse2_ -= 1;
        if (ItemPopupHook* popup = ItemPopupHook::current()) popup->BonusPopUpCloseClick();
        if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText2();
        play->PlayStartTurnBonus2(BaseCellvalue_);
        break;
      default:
        break;
    }
  });
  WorkFlag = false;
}

void BaseCell::TapInPlay() {
  ClsPlay& play = *ClsPlay::instance;
  board::Figures figures = play.CurrentFigures();
  if (figures.tapsLeft <= 0) return;
  play.UndoPlayToTemp();
  board::Values values = play.BoardValues();
  const std::int32_t bestBefore = figures.maxValue;
  board::Tap(values, figures, BaseCellBeadidx_);
  play.StoreFigures(figures);
  play.SetRestCntImage();
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText();
  SetBaseCellData(values[BaseCellBeadidx_]);
  PlayDisplayHook* display = PlayDisplayHook::current();
  if (display && figures.maxValue > bestBefore) display->GamePlayScoreWrite();
  play.PlayStartTurn();
}
