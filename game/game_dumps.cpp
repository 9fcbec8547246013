/*
 * Registers callbacks that read the game's state when a dump is made, not when they are added.
 * Without a ClsPlay instance the three board sections return null, and BuildDump leaves them out.
 */
#include "game/game_dumps.h"

#include "board/cls_play.h"
#include "state/record_json.h"

using nlohmann::json;

void RegisterGameDumps(engine::DumpProviders& dumps) {
  dumps.Add("ClsData", []() -> json { return record_json::ClsDataJson(); });
  dumps.Add("board", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    return ClsPlay::instance->BoardValues();
  });
  dumps.Add("PlayState_", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    return static_cast<int>(ClsPlay::instance->PlayState_);
  });
  dumps.Add("IsPlayMoving", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    return ClsPlay::instance->IsPlayMoving;
  });
}
