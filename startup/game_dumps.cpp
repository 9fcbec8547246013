/*
 * Turns the game's global state into JSON under four dump names. RegisterGameDumps hands over
 * functions, not values, so ClsData and the ClsPlay instance are read when a dump is asked for.
 * ClsDataJson assembles the state record from the ToJson overloads, one for each record type, and
 * RowsJson applies them to the fixed-size tables. Nothing here writes to the state.
 */
#include "startup/game_dumps.h"

#include "board/cls_play.h"
#include "platform/clock.h"
#include "state/cls_data.h"

using nlohmann::json;

namespace {

json ToJson(const platform::DateTime& t) {
  return platform::GeneralDateTimeText(t);
}

// The braces become a JSON object because each inner pair starts with a string; an entry whose
// first item were not text would turn the whole result into an array. The keys are typed by hand,
// so a field added to the record appears in the dump only when it is added here too.
json ToJson(const GamePlayInfoS& r) {
  return {{"Score_", r.Score_},       {"Money_", r.Money_},       {"MaxValue_", r.MaxValue_},
          {"ItemUse1_", r.ItemUse1_}, {"ItemUse2_", r.ItemUse2_}, {"ItemUse3_", r.ItemUse3_},
          {"ItemUse4_", r.ItemUse4_}, {"RestCnt_", r.RestCnt_}};
}

json ToJson(const PlaySettingStru& r) {
  return {{"FirstGame", r.FirstGame},
          {"TestMode", r.TestMode},
          {"IsGameCompleted", r.IsGameCompleted},
          {"IsTutorialMode", r.IsTutorialMode},
          {"IsUseTurningFource", r.IsUseTurningFource},
          {"LangSelect", r.LangSelect},
          {"JoyPos", r.JoyPos}};
}

json ToJson(const SoundSettingStru& r) {
  return {{"SoundEffect", r.SoundEffect},
          {"BgmEffect", r.BgmEffect},
          {"SoundVolume", r.SoundVolume},
          {"BgmVolume", r.BgmVolume},
          {"GameSpeed", r.GameSpeed}};
}

// WDateStored is left out, so two rows that differ only in that word look the same in the dump
// although operator== tells them apart.
json ToJson(const GameRankInfo& r) {
  return {{"RescueCnt", r.RescueCnt},
          {"Score", r.Score},
          {"MaxValue_", r.MaxValue_},
          {"CurrPlay", r.CurrPlay},
          {"WDate", ToJson(r.WDate)}};
}

// A missing SDate becomes JSON null, which keeps it distinct from a present but empty text.
json ToJson(const ADInfoStru& r) {
  return {{"Kind_", r.Kind_},
          {"timeStd_", r.timeStd_},
          {"timeRest_", r.timeRest_},
          {"SDate", r.SDate ? json(*r.SDate) : json()}};
}

// The overload for a row type must be declared above this template, because a ToJson in the
// unnamed namespace is not found by argument lookup later on.
template <class Rows>
json RowsJson(const Rows& rows) {
  // Starting from an explicit array makes a table without rows come out as [] and not as null.
  json out = json::array();
  for (const auto& row : rows) out.push_back(ToJson(row));
  return out;
}

json ClsDataJson() {
  return {{"G_CloudFlag", ClsData::G_CloudFlag},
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
          {"GameRankCurr", RowsJson(ClsData::GameRankCurr)},
          {"ADInfo", RowsJson(ClsData::ADInfo)},
          {"G_LogLevel", ClsData::G_LogLevel},
          {"G_RootPAthpersistentDataPath", ClsData::G_RootPAthpersistentDataPath},
          {"G_Lang_S", ClsData::G_Lang_S}};
}

}  // namespace

void RegisterGameDumps(headless::DumpProviders& dumps) {
  dumps.Add("ClsData", ClsDataJson);
  // The json return type is spelled out because the two returns differ in type; nullptr turns into
  // JSON null, the answer while no ClsPlay exists.
  dumps.Add("board", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    return ClsPlay::instance->BoardValues();
  });
  dumps.Add("PlayState_", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    // The cast stores the state as its number, so reordering the enumerators changes what a dump
    // shows.
    return static_cast<int>(ClsPlay::instance->PlayState_);
  });
  dumps.Add("IsPlayMoving", []() -> json {
    if (!ClsPlay::instance) return nullptr;
    return ClsPlay::instance->IsPlayMoving;
  });
}
