// One square of the board: its value, its look, and the tap on it.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"

class BaseCell : public engine::Component {
 public:
  bool WorkFlag = false;
  engine::Image* imgValue_ = nullptr;
  engine::Text* txtvalue_ = nullptr;
  int BaseCellBeadidx_ = 0;
  int BaseCellvalue_ = 0;
  int BaseCellrow_ = 0;
  int BaseCellcol_ = 0;
  engine::Color color_{60, 64, 80, 255};

  void Awake() override;

  int _idx() const { return BaseCellBeadidx_; }
  int _col() const { return BaseCellcol_; }
  int _row() const { return BaseCellrow_; }
  // The value, read and written without touching the view.
  int _BaseCellValue() const { return BaseCellvalue_; }
  void Set_BaseCellValue(int value) { StoreValue(value); }
  // Keeps `slot` equal to the value from now on (the board engine's array of all
  // values); nullptr stops it.
  void MirrorValueInto(std::int32_t* slot);
  engine::Vec2 _LocalPosition() const { return node().localPosition(); }
  void Set_LocalPosition(engine::Vec2 p) { node().SetLocalPosition(p); }

  void SetBaseCellDataFirstInit(int Bidx_, int col_, int row_, engine::Vec2 Lpos_);
  void SetBaseCellData(int value_);
  void ValueUpCell(int Cnt_);
  void initBaseCellData();
  void RemoveCell();
  // The tap.
  void OnClick();

 private:
  void StoreValue(int value);
  void RefreshView();
  void TapInPlay();

  std::int32_t* valueMirror_ = nullptr;
};
