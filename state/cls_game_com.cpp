#include "state/cls_game_com.h"

#include "engine/engine.h"
#include "state/cls_data.h"
#include "state/outside_text.h"
#include "state/save_files.h"

void ClsGameCom::Awake() {
  if (!ClaimInstance()) return;
  engine::Engine& game = engine();
  save_files::SetSaveFailureHandler(
      [&game](const std::string& reason) { game.ShowNotice(SaveFailureNotice(reason)); });
  handlesSaveFailures_ = true;
}

ClsGameCom::~ClsGameCom() {
  if (handlesSaveFailures_) save_files::SetSaveFailureHandler({});
}

void ClsGameCom::FileGamePlayTotalSave() {
  save_files::FileGamePlayTotalSave();
}

void ClsGameCom::FileRankSave() {
  save_files::FileRankSave();
}

std::string ClsGameCom::SaveFailureNotice(const std::string& reason) {
  const std::string why = OutsideText(reason, 200);
  if (ClsData::PlaySetting.LangSelect == 1) return "진행 상황을 저장할 수 없습니다.\n" + why;
  return "Progress cannot be saved.\n" + why;
}
