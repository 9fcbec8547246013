// A sliding tile: a copy of a merging tile that slides into the tile that stays
// (eased, or at an even speed with reduce motion on), then parks out of sight
// until the pool hands it out again.
#pragma once

#include "board_view/tile_look.h"
#include "board_view/view_pool.h"
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"

class ActCell : public PooledView {
 public:
  static constexpr double kSlideSeconds = 0.12;
  static constexpr engine::Vec2 kParked{5000, 5000};

  engine::Image* imgValue_ = nullptr;
  engine::Text* txtvalue_ = nullptr;
  int ActCellidx_ = 0;
  int ActCellvalue_ = 0;

  void Awake() override;

  int _idx() const { return ActCellidx_; }
  int _ActCellValue() const { return ActCellvalue_; }
  void Set_ActCellValue(int value) { ActCellvalue_ = value; }
  void ActCellDataFirstInit(int idx_);
  void ActCellDataInit();
  // Shows `Value_` in `colours_` at `Startpos_` and slides to `Endpos_`.
  void SetActCellScript(int Value_, const TileColours& colours_, engine::Vec2 Startpos_,
                        engine::Vec2 Endpos_);

 private:
  // One step of the slide from `slide.from` to `slide.to`.
  bool Step(const ViewMotion& slide) override;
  void Park();
};
