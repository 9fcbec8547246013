// One square of the board as the player sees it: the value it shows, its look,
// and the tap on it, which it hands to the board engine. The board's values
// themselves live in the board engine; a tile only shows what it is given.
#pragma once

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"

class TileMotion;

class BaseCell : public engine::Component {
 public:
  bool WorkFlag = false;
  engine::Image* imgValue_ = nullptr;
  engine::Text* txtvalue_ = nullptr;
  int BaseCellBeadidx_ = 0;
  int BaseCellvalue_ = 0;  // the value shown
  int BaseCellrow_ = 0;
  int BaseCellcol_ = 0;
  engine::Color color_{60, 64, 80, 255};
  // The tile's motion view; null when its template has none.
  TileMotion* motion_ = nullptr;

  void Awake() override;

  int _idx() const { return BaseCellBeadidx_; }
  int _col() const { return BaseCellcol_; }
  int _row() const { return BaseCellrow_; }
  // The value shown, read and written without touching the view.
  int _BaseCellValue() const { return BaseCellvalue_; }
  void Set_BaseCellValue(int value) { BaseCellvalue_ = value; }
  engine::Vec2 _LocalPosition() const { return node().localPosition(); }
  void Set_LocalPosition(engine::Vec2 p) { node().SetLocalPosition(p); }

  void SetBaseCellDataFirstInit(int Bidx_, int col_, int row_, engine::Vec2 Lpos_);
  void SetBaseCellData(int value_);
  void ValueUpCell(int Cnt_);
  void initBaseCellData();
  void RemoveCell();
  // The tap: guarded against re-entry, handed to the board engine.
  void OnClick();

 private:
  void RefreshView();
};
