#include "online/cloud_blob.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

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

}  // namespace

std::string ToJson(const PlaySettingStru& r) {
  return Json{{"FirstGame", r.FirstGame},
              {"TestMode", r.TestMode},
              {"IsGameCompleted", r.IsGameCompleted},
              {"IsTutorialMode", r.IsTutorialMode},
              {"IsUseTurningFource", r.IsUseTurningFource},
              {"LangSelect", r.LangSelect},
              {"JoyPos", r.JoyPos}}
      .dump();
}

std::string ToJson(const GamePlayInfoS& r) {
  return Json{{"Score_", r.Score_},       {"Money_", r.Money_},       {"MaxValue_", r.MaxValue_},
              {"ItemUse1_", r.ItemUse1_}, {"ItemUse2_", r.ItemUse2_}, {"ItemUse3_", r.ItemUse3_},
              {"ItemUse4_", r.ItemUse4_}, {"RestCnt_", r.RestCnt_}}
      .dump();
}

std::string ToJson(const GameRankInfo& r) {
  return Json{{"RescueCnt", r.RescueCnt},
              {"Score", r.Score},
              {"MaxValue_", r.MaxValue_},
              {"CurrPlay", r.CurrPlay}}
      .dump();
}

PlaySettingStru PlaySettingFromJson(const std::string& text) {
  const Json data = Parse(text);
  PlaySettingStru r;
  Read(data, "FirstGame", r.FirstGame);
  Read(data, "TestMode", r.TestMode);
  Read(data, "IsGameCompleted", r.IsGameCompleted);
  Read(data, "IsTutorialMode", r.IsTutorialMode);
  Read(data, "IsUseTurningFource", r.IsUseTurningFource);
  Read(data, "LangSelect", r.LangSelect);
  Read(data, "JoyPos", r.JoyPos);
  return r;
}

GamePlayInfoS GamePlayTotalFromJson(const std::string& text) {
  const Json data = Parse(text);
  GamePlayInfoS r;
  Read(data, "Score_", r.Score_);
  Read(data, "Money_", r.Money_);
  Read(data, "MaxValue_", r.MaxValue_);
  Read(data, "ItemUse1_", r.ItemUse1_);
  Read(data, "ItemUse2_", r.ItemUse2_);
  Read(data, "ItemUse3_", r.ItemUse3_);
  Read(data, "ItemUse4_", r.ItemUse4_);
  Read(data, "RestCnt_", r.RestCnt_);
  return r;
}

GameRankInfo RankRowFromJson(const std::string& text) {
  const Json data = Parse(text);
  GameRankInfo r;
  Read(data, "RescueCnt", r.RescueCnt);
  Read(data, "Score", r.Score);
  Read(data, "MaxValue_", r.MaxValue_);
  Read(data, "CurrPlay", r.CurrPlay);
  r.WDate = platform::FromTicks(0);
  r.WDateStored = 0;
  return r;
}

}  // namespace cloud_blob
