/*
 * Ties save trouble to on-screen notices: the instance that claims the slot installs two handlers
 * in save_files, and each passes the engine a function that builds the text. LangSelect is read
 * when that function runs, not when the save fails.
 */
#include "state/cls_game_com.h"

#include "engine/engine.h"
#include "state/cls_data.h"
#include "state/outside_text.h"
#include "state/save_files.h"

void ClsGameCom::Awake() {
  if (!ClaimInstance()) return;
  engine::Engine& game = engine();
  // `reason` is copied into the inner function because the reference may be gone by the time the
  // notice is built.
  save_files::SetSaveFailureHandler([&game](const std::string& reason) {
    game.ShowNotice([reason] { return SaveFailureNotice(reason); });
  });
  save_files::SetUnreadableFileHandler([&game](const std::string& kept) {
    game.ShowNotice([kept] { return UnreadableFileNotice(kept); });
  });
  // Stays false in an instance that could not claim the slot, so its destruction leaves the live
  // handlers in place.
  handlesNotices_ = true;
}

ClsGameCom::~ClsGameCom() {
  if (!handlesNotices_) return;
  save_files::SetSaveFailureHandler({});
  save_files::SetUnreadableFileHandler({});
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

std::string ClsGameCom::UnreadableFileNotice(const std::string& kept_name) {
  const std::string name = OutsideText(kept_name, 200);
  if (ClsData::PlaySetting.LangSelect == 1)
    return "저장 파일을 읽을 수 없어 따로 보관했습니다.\n" + name;
  return "A save file could not be read and was kept aside.\n" + name;
}
