#include "game/game_dumps.h"

#include "board/cls_play.h"
#include "state/cls_data.h"
#include "state/record_json.h"

using nlohmann::json;
using record_json::ArrayJson;
using record_json::ToJson;

namespace {

json ClsDataJson() {
  return json{{"G_CloudFlag", ClsData::G_CloudFlag},
              {"G_CloudFlagSub", ClsData::G_CloudFlagSub},
              {"G_msg", ClsData::G_msg},
              {"G_PlayMsg", ClsData::G_PlayMsg},
              {"G_leaderboard_score", ClsData::G_leaderboard_score},
              {"G_leaderboard_topnumber", ClsData::G_leaderboard_topnumber},
              {"VerFlag", ClsData::VerFlag},
              {"VerKind", ClsData::VerKind},
              {"G_ScreenW", ClsData::G_ScreenW},
              {"G_ScreenH", ClsData::G_ScreenH},
              {"IsShowDebug", ClsData::IsShowDebug},
              {"G_TapCell", ClsData::G_TapCell},
              {"G_UserID", ClsData::G_UserID},
              {"PlaySetting", ToJson(ClsData::PlaySetting)},
              {"SoundSetting", ToJson(ClsData::SoundSetting)},
              {"GamePlayCurr", ToJson(ClsData::GamePlayCurr)},
              {"GamePlayTotal", ToJson(ClsData::GamePlayTotal)},
              {"GameRankCurr", ArrayJson(ClsData::GameRankCurr)},
              {"ADInfo", ArrayJson(ClsData::ADInfo)},
              {"G_LogLevel", ClsData::G_LogLevel},
              {"G_RootPAthpersistentDataPath", ClsData::G_RootPAthpersistentDataPath},
              {"G_Lang_S", ClsData::G_Lang_S}};
}

}  // namespace

void RegisterGameDumps(engine::DumpProviders& dumps) {
  dumps.Add("ClsData", ClsDataJson);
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
