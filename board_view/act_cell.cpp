/*
 * Moves one pooled tile copy along a straight line and hides it when its time is up.
 * SetActCellScript fills, places and shows the view and starts a motion; Step then places it by
 * the time gone by, and parks it at the end. Awake has to run first, because even parking writes
 * to the text it finds.
 */
#include "board_view/act_cell.h"

#include "board_view/easing.h"
#include "board_view/tile_look.h"
#include "engine/engine.h"
#include "state/log_mgr.h"
#include "state/view_settings.h"

void ActCell::Awake() {
  imgValue_ = node().FindAs<engine::Image>("ImgValue");
  txtvalue_ = node().FindAs<engine::Text>("TxtValue");
}

void ActCell::ActCellDataFirstInit(int idx_) {
  CatchAll("ActCell::ActCellDataFirstInit error=", [&] {
    ActCellidx_ = idx_;
    Park();
  });
}

void ActCell::ActCellDataInit() {
  CatchAll("ActCell::ActCellDataInit error=", [&] { Park(); });
}

void ActCell::Park() {
  ActCellvalue_ = 0;
  txtvalue_->text.clear();
  SetShown(false);
  node().SetLocalPosition(kParked);
}

void ActCell::SetActCellScript(int Value_, const TileColours& colours_, engine::Vec2 Startpos_,
                               engine::Vec2 Endpos_) {
  CatchAll("ActCell::SetActCellScript error=", [&] {
    ActCellvalue_ = Value_;
    ShowTileValue(*imgValue_, *txtvalue_, Value_, colours_);
    node().SetLocalPosition(Startpos_);
    SetShown(true);
    StartMotion(Startpos_, Endpos_);
  });
}

bool ActCell::Step(const ViewMotion& slide) {
  const double elapsed = engine().time() - slide.started;
  if (elapsed > kSlideSeconds) {
    node().SetLocalPosition(slide.to);
    ActCellDataInit();
    return false;
  }
  const double share = elapsed / kSlideSeconds;
  // Halfway in time, at 0.06 s, the eased tile has gone 1 - 0.5^3 = 0.875 of the way; with reduce
  // motion, 0.5.
  const float t =
      static_cast<float>(view_settings::Current().reduceMotion ? share : easing::OutCubic(share));
  node().SetLocalPosition(slide.from + (slide.to - slide.from) * t);
  return true;
}
