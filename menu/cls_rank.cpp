/*
 * Finds a ranking row's texts and images by name, fills the labels, rank and pictures in Start,
 * and the values on each SetData call. The rank comes from the object's name, so ClsRankMgr has to
 * name the row before Start runs. The pictures come from ClsRankMgr's lists.
 */
#include "menu/cls_rank.h"

#include <stdexcept>
#include <string>

#include "engine/widgets.h"
#include "menu/cls_rank_mgr.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/number_format.h"

namespace {

// A row the language table lacks throws here, which also ends the caller's remaining steps.
const std::string& LangRow(std::size_t row) {
  return ClsData::G_Lang_S.at(row);
}

}  // namespace

void ClsRank::Awake() {
  txtRank = node().FindAs<engine::Text>("txtRank");
  txtScore = node().FindAs<engine::Text>("txtScore");
  txtScoreValue = node().FindAs<engine::Text>("txtScoreValue");
  txtResque = node().FindAs<engine::Text>("txtResque");
  txtResqueValue = node().FindAs<engine::Text>("txtResqueValue");
  txtMaxValue = node().FindAs<engine::Text>("txtMaxValue");
  txtTime = node().FindAs<engine::Text>("txtTime");
  ImgMedal = node().FindAs<engine::Image>("ImgMedal");
  ImgFlower = node().FindAs<engine::Image>("ImgFlower");
  ImgBg = node().FindAs<engine::Image>("ImgBg");
}

void ClsRank::Start() {
  CatchAll("ClsRank::Start Error=", [this] {
    WriteLabels();
    engine::Write(txtRank, node().name());
    // Throws when the name does not begin with a number. The name is already on screen by then,
    // but decoration and medal are skipped.
    rank_ = std::stoi(node().name());
    if (ImgFlower) ImgFlower->SetActive(rank_ < 4);
    SetMedal();
  });
}

void ClsRank::OnLanguageChanged() {
  CatchAll("ClsRank::OnLanguageChanged Error=", [this] { WriteLabels(); });
}

void ClsRank::WriteLabels() {
  engine::Write(txtScore, LangRow(0));
  engine::Write(txtResque, LangRow(1));
}

void ClsRank::SetMedal() {
  ClsRankMgr* ranking = ClsRankMgr::instance;
  if (!ranking) return;
  if (ImgMedal) ImgMedal->picture = ranking->GetMedal(rank_);
  if (ImgBg) ImgBg->picture = ranking->GetGB(rank_);
}

void ClsRank::SetData(double Score_, std::int32_t MaxValue_, const platform::DateTime& Time_,
                      bool isCurrPlay) {
  CatchAll("ClsRank::SetData Error=", [&] {
    // Zero and negative scores both blank the row, so values of an earlier fill do not linger.
    if (Score_ > 0) {
      engine::Write(txtScoreValue, FormatNumber(Score_));
      engine::Write(txtResqueValue, std::to_string(MaxValue_));
      engine::Write(txtMaxValue, isCurrPlay ? "C" : "");
      engine::Write(txtTime, platform::ShortDateText(Time_));
    } else {
      for (engine::Text* text : {txtScoreValue, txtResqueValue, txtMaxValue, txtTime})
        engine::Write(text, "");
    }
  });
}
