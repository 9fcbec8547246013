#include "online/cloud_blob.h"

#include <cmath>
#include <limits>
#include <tuple>

#include <nlohmann/json.hpp>

#include "state/record_bounds.h"

namespace cloud_blob {
namespace {

using Json = nlohmann::ordered_json;

Json Parse(const std::string& text) {
  if (text.empty()) throw BlobError("the saved game is empty");
  if (text.size() > kMaxBlobBytes) throw BlobError("the saved game is too large");
  Json data;
  try {
    data = Json::parse(text);
  } catch (const Json::exception& e) {
    throw BlobError(std::string("the saved game is not JSON: ") + e.what());
  }
  if (!data.is_object()) throw BlobError("the saved game is not a JSON object");
  return data;
}

// The member, or nullptr when it is absent or null.
const Json* Member(const Json& data, const char* name) {
  const auto it = data.find(name);
  return it == data.end() || it->is_null() ? nullptr : &*it;
}

void Read(const Json& data, const char* name, bool& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_boolean()) throw BlobError(std::string(name) + " is not true or false");
  out = m->get<bool>();
}

void Read(const Json& data, const char* name, double& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_number()) throw BlobError(std::string(name) + " is not a number");
  out = m->get<double>();
}

void Read(const Json& data, const char* name, std::int32_t& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_number()) throw BlobError(std::string(name) + " is not a number");
  const double v = m->get<double>();
  if (v != std::floor(v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max()) {
    throw BlobError(std::string(name) + " is not a 32-bit whole number");
  }
  out = static_cast<std::int32_t>(v);
}

// One member of a record: its name in the blob and the field it holds.
template <class Record, class Value>
struct Field {
  const char* name;
  Value Record::*member;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <class Record, class Value>
Field(const char*, Value Record::*) -> Field<Record, Value>;

// The members of each record, in the order they are written.
constexpr auto kPlaySettingFields = std::make_tuple(
    Field{"FirstGame", &PlaySettingStru::FirstGame}, Field{"TestMode", &PlaySettingStru::TestMode},
    Field{"IsGameCompleted", &PlaySettingStru::IsGameCompleted},
    Field{"IsTutorialMode", &PlaySettingStru::IsTutorialMode},
    Field{"IsUseTurningFource", &PlaySettingStru::IsUseTurningFource},
    Field{"LangSelect", &PlaySettingStru::LangSelect}, Field{"JoyPos", &PlaySettingStru::JoyPos});

constexpr auto kGamePlayTotalFields = std::make_tuple(
    Field{"Score_", &GamePlayInfoS::Score_}, Field{"Money_", &GamePlayInfoS::Money_},
    Field{"MaxValue_", &GamePlayInfoS::MaxValue_}, Field{"ItemUse1_", &GamePlayInfoS::ItemUse1_},
    Field{"ItemUse2_", &GamePlayInfoS::ItemUse2_}, Field{"ItemUse3_", &GamePlayInfoS::ItemUse3_},
    Field{"ItemUse4_", &GamePlayInfoS::ItemUse4_}, Field{"RestCnt_", &GamePlayInfoS::RestCnt_});

constexpr auto kRankRowFields = std::make_tuple(
    Field{"RescueCnt", &GameRankInfo::RescueCnt}, Field{"Score", &GameRankInfo::Score},
    Field{"MaxValue_", &GameRankInfo::MaxValue_}, Field{"CurrPlay", &GameRankInfo::CurrPlay});

template <class Record, class Fields>
std::string Write(const Record& r, const Fields& fields) {
  Json data = Json::object();
  std::apply([&](const auto&... field) { ((data[field.name] = r.*field.member), ...); }, fields);
  return data.dump();
}

template <class Record, class Fields>
Record ReadRecord(const std::string& text, const Fields& fields) {
  const Json data = Parse(text);
  Record r;
  std::apply([&](const auto&... field) { (Read(data, field.name, r.*field.member), ...); }, fields);
  return r;
}

// Refuses a record that holds what no game could have written.
template <class Record>
void WithinBounds(const Record& r) {
  if (auto outside = record_bounds::OutOfBounds(r)) throw BlobError(*outside);
}

}  // namespace

std::string ToJson(const PlaySettingStru& r) {
  return Write(r, kPlaySettingFields);
}

std::string ToJson(const GamePlayInfoS& r) {
  return Write(r, kGamePlayTotalFields);
}

std::string ToJson(const GameRankInfo& r) {
  return Write(r, kRankRowFields);
}

PlaySettingStru PlaySettingFromJson(const std::string& text) {
  return ReadRecord<PlaySettingStru>(text, kPlaySettingFields);
}

GamePlayInfoS GamePlayTotalFromJson(const std::string& text) {
  GamePlayInfoS r = ReadRecord<GamePlayInfoS>(text, kGamePlayTotalFields);
  WithinBounds(r);
  return r;
}

GameRankInfo RankRowFromJson(const std::string& text) {
  GameRankInfo r = ReadRecord<GameRankInfo>(text, kRankRowFields);
  WithinBounds(std::span<const GameRankInfo>(&r, 1));
  r.WDate = platform::FromTicks(0);
  r.WDateStored = 0;
  // The game it was saved from is not in progress on this device.
  r.CurrPlay = false;
  return r;
}

}  // namespace cloud_blob
