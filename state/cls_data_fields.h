// The class-wide fields of ClsData by name, in declared order: what the state
// dump shows and what a reset to the class defaults puts back.
#pragma once

#include <string_view>
#include <tuple>

#include "state/cls_data.h"

namespace cls_data_fields {

template <class Value>
struct Field {
  std::string_view name;
  Value* field;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <class Value>
Field(std::string_view, Value*) -> Field<Value>;

inline constexpr auto kFields = std::make_tuple(
    Field{"G_CloudFlag", &ClsData::G_CloudFlag}, Field{"G_CloudFlagSub", &ClsData::G_CloudFlagSub},
    Field{"G_msg", &ClsData::G_msg}, Field{"G_PlayMsg", &ClsData::G_PlayMsg},
    Field{"G_leaderboard_score", &ClsData::G_leaderboard_score},
    Field{"G_leaderboard_topnumber", &ClsData::G_leaderboard_topnumber},
    Field{"VerFlag", &ClsData::VerFlag}, Field{"VerKind", &ClsData::VerKind},
    Field{"G_ScreenW", &ClsData::G_ScreenW}, Field{"G_ScreenH", &ClsData::G_ScreenH},
    Field{"IsShowDebug", &ClsData::IsShowDebug}, Field{"G_TapCell", &ClsData::G_TapCell},
    Field{"G_UserID", &ClsData::G_UserID}, Field{"PlaySetting", &ClsData::PlaySetting},
    Field{"SoundSetting", &ClsData::SoundSetting}, Field{"GamePlayCurr", &ClsData::GamePlayCurr},
    Field{"GamePlayTotal", &ClsData::GamePlayTotal}, Field{"GameRankCurr", &ClsData::GameRankCurr},
    Field{"ADInfo", &ClsData::ADInfo}, Field{"G_LogLevel", &ClsData::G_LogLevel},
    Field{"G_RootPAthpersistentDataPath", &ClsData::G_RootPAthpersistentDataPath},
    Field{"G_Lang_S", &ClsData::G_Lang_S});

// Calls `visit(name, field)` for each field, in order.
template <class Visit>
void ForEachField(Visit&& visit) {
  std::apply([&](const auto&... f) { (visit(f.name, *f.field), ...); }, kFields);
}

// Puts every field back to its class default. The game never does (the
// defaults apply once, at process start); test programs, which run many games
// in one process, do before each test.
void ResetToClassDefaults();

}  // namespace cls_data_fields
