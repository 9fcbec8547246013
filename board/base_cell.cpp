/*
 * Holds the number a tile shows and redraws its image and text from that number; a tap goes to the
 * board engine as a square index. Awake has to find the image and text first, because the drawing
 * methods write straight to both.
 */
#include "board/base_cell.h"

#include "board/cls_play.h"
#include "board_view/tile_look.h"
#include "board_view/tile_motion.h"
#include "engine/palette.h"
#include "state/log_mgr.h"

void BaseCell::Awake() {
  imgValue_ = node().FindAs<engine::Image>("ImgValue");
  txtvalue_ = node().FindAs<engine::Text>("TxtValue");
  motion_ = node().GetComponent<TileMotion>();
  if (props().contains("emptyColor")) color_ = engine::ResolveColor(props()["emptyColor"]);
}

void BaseCell::SetBaseCellDataFirstInit(int Bidx_, int col_, int row_, engine::Vec2 Lpos_) {
  CatchAll("BaseCell::SetBaseCellData error=", [&] {
    BaseCellBeadidx_ = Bidx_;
    BaseCellrow_ = row_;
    BaseCellcol_ = col_;
    BaseCellvalue_ = 0;
    Set_LocalPosition(Lpos_);
    txtvalue_->text.clear();
  });
}

void BaseCell::SetBaseCellData(int value_) {
  BaseCellvalue_ = value_;
  RefreshView();
}

void BaseCell::ValueUpCell(int Cnt_) {
  BaseCellvalue_ += Cnt_;
  RefreshView();
}

void BaseCell::initBaseCellData() {
  BaseCellvalue_ = 0;
  txtvalue_->text.clear();
  imgValue_->color = color_;
}

void BaseCell::RemoveCell() {
  initBaseCellData();
}

void BaseCell::RefreshView() {
  // With no board engine there is no palette to ask, so the colours are derived from the image's
  // present colour.
  const TileColours colours = ClsPlay::instance ? ClsPlay::instance->TileColoursOf(BaseCellvalue_)
                                                : ColoursOn(imgValue_->color);
  ShowTileValue(*imgValue_, *txtvalue_, BaseCellvalue_, colours);
}

void BaseCell::OnClick() {
  // Drops a tap that arrives while TileTapped is still running for this tile.
  if (WorkFlag) return;
  WorkFlag = true;
  CatchAll("BaseCell::OnClick error=", [&] {
    if (ClsPlay* play = ClsPlay::instance) play->TileTapped(BaseCellBeadidx_);
  });
  WorkFlag = false;
}
