// Holder of the two file writers that many screens call: the totals and the ranking.
#pragma once

#include "engine/component.h"

class ClsGameCom : public engine::Component, public engine::InstanceSlot<ClsGameCom> {
 public:
  void Awake() override { ClaimInstance(); }

  // Writes ClsData.GamePlayTotal to the totals file.
  static void FileGamePlayTotalSave();
  // Writes ClsData.GameRankCurr to the ranking file.
  static void FileRankSave();
};
