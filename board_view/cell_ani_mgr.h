// The animal panel beside the board: one figure per tile level in two columns,
// built once when its screen starts. Decoration only; no other part reads it.
//
// Screen-data props: "SPRAnimal" (the animal picture of each level, level 1
// first; its length is the number of figures), "PfbCellAniL", "PfbCellAniR"
// (template names, default the same) and "CellAniParentL", "CellAniParentR"
// (names of the column containers, default the same).
#pragma once

#include <string>
#include <vector>

#include "board_view/cell_ani.h"
#include "engine/component.h"
#include "engine/node.h"

class CellAniMgr : public engine::Component, public engine::InstanceSlot<CellAniMgr> {
 public:
  // Figures k = 0..kLastLeftIndex (levels 1 to 11) go to the left column.
  static constexpr std::size_t kLastLeftIndex = 10;
  // Each column's first figure stands at this height; each next one kRowStep higher.
  static constexpr float kFirstY = -760;
  static constexpr float kRowStep = 150;
  static constexpr float kFigureScale = 0.6f;

  std::string PfbCellAniL = "PfbCellAniL";
  std::string PfbCellAniR = "PfbCellAniR";
  engine::Node* CellAniParentL = nullptr;
  engine::Node* CellAniParentR = nullptr;
  std::vector<std::string> SPRAnimal;
  // The figures; entry k is level k + 1, null where building stopped.
  std::vector<CellAni*> ScriptCellAni;

  // Claims the slot and reads the templates, columns and pictures.
  void Awake() override;
  // Builds the panel.
  void Start() override { CreateItem(); }

  // Builds one figure per picture, left column first; a failure keeps the
  // figures made so far.
  void CreateItem();
  // Runs the lock-and-blink rule on figure `CellAniidx_`.
  void CellAniResetResqueCnt(int CellAniidx_);

 private:
  CellAni& BuildFigure(std::size_t k);
};
