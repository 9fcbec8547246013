// The fields of each saved record, spelled once. A row names a field as every
// file spells it (the save streams, the JSON of dumps and of kovra-save, the
// cloud copy), the member that holds it and its member type in the save
// streams; the rows stand in the order the files keep. The save codec, the JSON
// forms and the cloud blob all walk these tables, so a field added here reaches
// every one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "nrbf/format.h"
#include "platform/clock.h"
#include "state/cls_data.h"

namespace record_tables {

using nrbf::MemberType;

template <class Record, class Value>
struct Field {
  std::string_view name;
  Value Record::*member;
  MemberType wire;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <class Record, class Value>
Field(std::string_view, Value Record::*, MemberType) -> Field<Record, Value>;

// The member type a field of type Value takes in the streams.
template <class Value>
constexpr MemberType WireTypeOf() {
  if constexpr (std::is_same_v<Value, bool>) return MemberType::kBoolean;
  if constexpr (std::is_same_v<Value, std::int32_t>) return MemberType::kInt32;
  if constexpr (std::is_same_v<Value, float>) return MemberType::kSingle;
  if constexpr (std::is_same_v<Value, double>) return MemberType::kDouble;
  if constexpr (std::is_same_v<Value, platform::DateTime>) return MemberType::kDateTime;
  if constexpr (std::is_same_v<Value, std::optional<std::string>>) return MemberType::kString;
}

// A record's type name in the save streams and its fields in order.
template <class Record>
struct Table;

template <>
struct Table<PlaySettingStru> {
  static constexpr std::string_view kTypeName = "ClsData+PlaySettingStru";
  static constexpr auto kFields = std::make_tuple(
      Field{"FirstGame", &PlaySettingStru::FirstGame, MemberType::kBoolean},
      Field{"TestMode", &PlaySettingStru::TestMode, MemberType::kBoolean},
      Field{"IsGameCompleted", &PlaySettingStru::IsGameCompleted, MemberType::kBoolean},
      Field{"IsTutorialMode", &PlaySettingStru::IsTutorialMode, MemberType::kBoolean},
      Field{"IsUseTurningFource", &PlaySettingStru::IsUseTurningFource, MemberType::kBoolean},
      Field{"LangSelect", &PlaySettingStru::LangSelect, MemberType::kInt32},
      Field{"JoyPos", &PlaySettingStru::JoyPos, MemberType::kInt32});
};

template <>
struct Table<SoundSettingStru> {
  static constexpr std::string_view kTypeName = "ClsData+SoundSettingStru";
  static constexpr auto kFields =
      std::make_tuple(Field{"SoundEffect", &SoundSettingStru::SoundEffect, MemberType::kBoolean},
                      Field{"BgmEffect", &SoundSettingStru::BgmEffect, MemberType::kBoolean},
                      Field{"SoundVolume", &SoundSettingStru::SoundVolume, MemberType::kSingle},
                      Field{"BgmVolume", &SoundSettingStru::BgmVolume, MemberType::kSingle},
                      Field{"GameSpeed", &SoundSettingStru::GameSpeed, MemberType::kInt32});
};

template <>
struct Table<GamePlayInfoS> {
  static constexpr std::string_view kTypeName = "ClsData+GamePlayInfoS";
  static constexpr auto kFields =
      std::make_tuple(Field{"Score_", &GamePlayInfoS::Score_, MemberType::kDouble},
                      Field{"Money_", &GamePlayInfoS::Money_, MemberType::kDouble},
                      Field{"MaxValue_", &GamePlayInfoS::MaxValue_, MemberType::kInt32},
                      Field{"ItemUse1_", &GamePlayInfoS::ItemUse1_, MemberType::kInt32},
                      Field{"ItemUse2_", &GamePlayInfoS::ItemUse2_, MemberType::kInt32},
                      Field{"ItemUse3_", &GamePlayInfoS::ItemUse3_, MemberType::kInt32},
                      Field{"ItemUse4_", &GamePlayInfoS::ItemUse4_, MemberType::kInt32},
                      Field{"RestCnt_", &GamePlayInfoS::RestCnt_, MemberType::kInt32});
};

// WDate's word in the streams comes from the whole row (see GameRankInfo::WDateStored).
template <>
struct Table<GameRankInfo> {
  static constexpr std::string_view kTypeName = "ClsData+GameRankInfo";
  static constexpr auto kFields =
      std::make_tuple(Field{"RescueCnt", &GameRankInfo::RescueCnt, MemberType::kDouble},
                      Field{"Score", &GameRankInfo::Score, MemberType::kDouble},
                      Field{"MaxValue_", &GameRankInfo::MaxValue_, MemberType::kInt32},
                      Field{"CurrPlay", &GameRankInfo::CurrPlay, MemberType::kBoolean},
                      Field{"WDate", &GameRankInfo::WDate, MemberType::kDateTime});
};

template <>
struct Table<ADInfoStru> {
  static constexpr std::string_view kTypeName = "ClsData+ADInfoStru";
  static constexpr auto kFields =
      std::make_tuple(Field{"Kind_", &ADInfoStru::Kind_, MemberType::kInt32},
                      Field{"timeStd_", &ADInfoStru::timeStd_, MemberType::kSingle},
                      Field{"timeRest_", &ADInfoStru::timeRest_, MemberType::kSingle},
                      Field{"SDate", &ADInfoStru::SDate, MemberType::kString});
};

template <>
struct Table<BaseCellData> {
  static constexpr std::string_view kTypeName = "ClsPlay+BaseCellData";
  static constexpr auto kFields =
      std::make_tuple(Field{"BaseCellidx_", &BaseCellData::BaseCellidx_, MemberType::kInt32},
                      Field{"Value_", &BaseCellData::Value_, MemberType::kInt32},
                      Field{"row_", &BaseCellData::row_, MemberType::kInt32},
                      Field{"col_", &BaseCellData::col_, MemberType::kInt32});
};

// A record type that has a table.
template <class T>
concept HasTable = requires {
  Table<T>::kFields;
};

template <class Record>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(Table<Record>::kFields)>;

// Calls `visit(field)` for each field of Record, in order.
template <class Record, class Visit>
constexpr void ForEachField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, Table<Record>::kFields);
}

// Calls `visit(k, field)` with each field's place k, in order.
template <class Record, class Visit>
constexpr void ForEachFieldAt(Visit&& visit) {
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (visit(K, std::get<K>(Table<Record>::kFields)), ...);
  }
  (std::make_index_sequence<kFieldCount<Record>>());
}

// True when every row's member type fits the type of the member it names.
template <class Record>
constexpr bool WireTypesFit() {
  bool fit = true;
  ForEachField<Record>([&]<class Value>(const Field<Record, Value>& field) {
    fit = fit && field.wire == WireTypeOf<Value>();
  });
  return fit;
}

static_assert(WireTypesFit<PlaySettingStru>() && WireTypesFit<SoundSettingStru>() &&
              WireTypesFit<GamePlayInfoS>() && WireTypesFit<GameRankInfo>() &&
              WireTypesFit<ADInfoStru>() && WireTypesFit<BaseCellData>());

}  // namespace record_tables
