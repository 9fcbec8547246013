/*
 * Builds one row view per entry of ClsData::GameRankCurr and later copies the entries into those
 * views. Awake has to run first, because it sizes ScriptClsRank and reads the template, parent and
 * pitch that CreateItem needs. RankReset then relies on the views CreateItem stored. The rows call
 * back for their medal and background pictures.
 */
#include "menu/cls_rank_mgr.h"

#include <stdexcept>

#include "engine/engine.h"
#include "menu/cls_rank.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

// Entry `index` of `pictures`, or the last one past the end.
const std::string& PictureAt(const std::vector<std::string>& pictures, std::int32_t index) {
  // With five pictures, rank 7 gets entry 4. An empty list skips this branch, and at() below
  // throws, as it does for a negative index, which turns into a huge unsigned one.
  if (!pictures.empty() && index >= static_cast<std::int32_t>(pictures.size())) {
    return pictures.back();
  }
  return pictures.at(static_cast<std::size_t>(index));
}

}  // namespace

void ClsRankMgr::Awake() {
  if (!ClaimInstance()) return;
  ScriptClsRank.assign(ClsData::GameRankCurr.size(), nullptr);
  const nlohmann::json settings = props().is_object() ? props() : nlohmann::json::object();
  PfbRankItem = settings.value("PfbRankItem", "PfbRankItem");
  RankItemParent = FindObject(settings.value("RankItemParent", "RankItemParent"));
  rowPitch_ = settings.value("rowPitch", 0.0f);
  SPRMedal = settings.value("SPRMedal", std::vector<std::string>{});
  SPRBG = settings.value("SPRBG", std::vector<std::string>{});
}

void ClsRankMgr::CreateItem() {
  CatchAll("ClsRankMgr::CreateItem Error=", [this] {
    for (std::size_t i = 0; i < ClsData::GameRankCurr.size(); ++i) BuildRow(i);
  });
}

void ClsRankMgr::BuildRow(std::size_t i) {
  if (!RankItemParent) throw std::runtime_error("RankItemParent is missing");
  // The name counts from 1 while `i` counts from 0, and ClsRank::Start parses it back into the
  // rank.
  engine::Node* row = engine().Instantiate(PfbRankItem, *RankItemParent, std::to_string(i + 1));
  row->SetLocalScale({1, 1});
  // Row 0 at the top, the ten rows centred in their parent.
  const float top = rowPitch_ * static_cast<float>(ClsData::GameRankCurr.size() - 1) / 2;
  // With ten rows and a pitch of 50, top is 225, so row 0 sits at 225 and row 9 at -225.
  row->SetLocalPosition({0, top - rowPitch_ * static_cast<float>(i)});
  ClsRank* view = row->GetComponent<ClsRank>();
  if (!view) throw std::runtime_error("the row template has no ClsRank");
  ScriptClsRank.at(i) = view;
  row->SetActive(true);
}

void ClsRankMgr::RankReset() {
  const auto& rows = ClsData::GameRankCurr;
  try {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Throws when the ranking has more entries than there were at Awake; rows already filled
      // keep their new values.
      ClsRank* view = ScriptClsRank.at(i);
      if (!view) throw std::runtime_error("row view " + std::to_string(i) + " is missing");
      view->SetData(rows[i].Score, rows[i].MaxValue_, rows[i].WDate, rows[i].CurrPlay);
    }
  } catch (const std::exception& e) {
    // Both lengths are logged before the reason, so that a mismatch between ranking and views
    // shows up.
    LogMgr::ShowLog(
        "ClsRankMgr::RankReset Error ClsData.GameRankCurr.Length=" + std::to_string(rows.size()),
        true, 1);
    LogMgr::ShowLog(
        "ClsRankMgr::RankReset Error ScriptClsRank.Length=" + std::to_string(ScriptClsRank.size()),
        true, 1);
    LogMgr::ShowLog(std::string("ClsRankMgr::RankReset Error=") + e.what(), true, 1);
  }
}

const std::string& ClsRankMgr::GetMedal(std::int32_t rank_) const {
  return PictureAt(SPRMedal, rank_);
}

const std::string& ClsRankMgr::GetGB(std::int32_t rank_) const {
  return PictureAt(SPRBG, rank_);
}
