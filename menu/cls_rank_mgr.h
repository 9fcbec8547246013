// The ranking list of the ranking popup: builds the ten row views from their
// template when the menu starts and fills them from ClsData.GameRankCurr.
//
// Screen-data props: "PfbRankItem" (the row template), "RankItemParent" (the
// object the rows go under, top to bottom), "rowPitch" (pixels from one row to
// the next), "SPRMedal" and "SPRBG" (pictures indexed by rank number from 1;
// entry 0 is never shown, ranks past the end show the last entry).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"

class ClsRank;

class ClsRankMgr : public engine::Component, public engine::InstanceSlot<ClsRankMgr> {
 public:
  std::string PfbRankItem;
  engine::Node* RankItemParent = nullptr;
  // Entry i shows ranking row i; as many entries as ranking rows.
  std::vector<ClsRank*> ScriptClsRank;
  std::vector<std::string> SPRMedal;
  std::vector<std::string> SPRBG;

  // Claims the slot, reads the props and makes one empty entry per ranking row.
  void Awake() override;

  // Builds the row views, named "1" to "10"; a failure keeps those built so far.
  void CreateItem();
  // Fills every row view from the ranking; stops at the first failure.
  void RankReset();

  // The medal picture of rank `rank_`.
  const std::string& GetMedal(std::int32_t rank_) const;
  // The row background picture of rank `rank_`.
  const std::string& GetGB(std::int32_t rank_) const;

 private:
  void BuildRow(std::size_t i);
  float rowPitch_ = 0;
};
