#include "menu/cls_play_menu.h"

#include <utility>

#include "engine/engine.h"
#include "menu/cls_sound_manager.h"
#include "platform/clock.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

namespace {

// The music of the menu (the play screen plays kind 2).
constexpr int kMenuMusic = 1;

}  // namespace

void ClsPlayMenu::Awake() {
  if (!ClaimInstance()) return;
  CatchAll("ClsPlayMenu::Awake Error=", [] { save_files::SetSaveDirectory(); });
}

void ClsPlayMenu::Start() {
  // NOTE: the start-up screen will load the settings; until it lands, the first
  // menu of the run does, so that the play screen never saves defaults over them.
  static bool settingsLoaded = false;
  if (!std::exchange(settingsLoaded, true)) {
    save_files::FilePlaySettingLoad();
    save_files::FileSoundSettingLoad();
  }
  for (GameRankInfo& row : ClsData::GameRankCurr) row.WDate = platform::Now();
  save_files::FileGamePlayTotalLoad();
  save_files::FileRankLoad();
  if (auto* sound = ClsSoundManager::instance) sound->StartMusic(kMenuMusic);
}

void ClsPlayMenu::GamePlayClick5() {
  ClsSoundManager::Play("AClipBtn");
  engine().LoadScene("GamePlay");
}
