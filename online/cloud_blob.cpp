/*
 * Converts records to and from flat JSON objects, driven by the field tables of record_tables
 * rather than by code for each field. Writing visits the fields and dumps them. Reading parses the
 * text, fills a default record through the Read overload that fits each field's type and, for
 * totals and rank rows, then checks the values against record_bounds. A refusal at any of these
 * steps is thrown as BlobError, so the caller never receives a half-filled record.
 */
#include "online/cloud_blob.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "state/record_bounds.h"
#include "state/record_tables.h"

namespace cloud_blob {
namespace {

using Json = nlohmann::ordered_json;

Json Parse(const std::string& text) {
  if (text.empty()) throw BlobError("the saved game is empty");
  // Tested before parsing, so that an oversized text costs no parse.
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
const Json* Member(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  return it == data.end() || it->is_null() ? nullptr : &*it;
}

// For an absent or null member the Read overloads leave `out` untouched, which is how the record's
// default survives.
void Read(const Json& data, std::string_view name, bool& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_boolean()) throw BlobError(std::string(name) + " is not true or false");
  out = m->get<bool>();
}

void Read(const Json& data, std::string_view name, double& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_number()) throw BlobError(std::string(name) + " is not a number");
  out = m->get<double>();
}

void Read(const Json& data, std::string_view name, std::int32_t& out) {
  const Json* m = Member(data, name);
  if (!m) return;
  if (!m->is_number()) throw BlobError(std::string(name) + " is not a number");
  // Going through double accepts 3.0 as 3 and refuses 2.5. The range test has to come before the
  // cast, which is undefined for a value the target type cannot hold. Every 32-bit integer is
  // exact in a double, so nothing is rounded.
  const double v = m->get<double>();
  if (v != std::floor(v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max()) {
    throw BlobError(std::string(name) + " is not a 32-bit whole number");
  }
  out = static_cast<std::int32_t>(v);
}

// Calls `visit(field)` for each field of Record that the blob holds: all but its date.
template <class Record, class Visit>
void ForEachBlobField(Visit visit) {
  record_tables::ForEachField<Record>(
      [&]<class Value>(const record_tables::Field<Record, Value>& field) {
        // The test is made at compile time because Read has no overload for a date; a run-time
        // test would still need that call to compile.
        if constexpr (!std::is_same_v<Value, platform::DateTime>) visit(field);
      });
}

template <class Record>
std::string Write(const Record& r) {
  Json data = Json::object();
  ForEachBlobField<Record>(
      [&](const auto& field) { data[std::string(field.name)] = r.*field.member; });
  return data.dump();
}

template <class Record>
Record ReadRecord(const std::string& text) {
  const Json data = Parse(text);
  Record r;
  ForEachBlobField<Record>([&](const auto& field) { Read(data, field.name, r.*field.member); });
  return r;
}

// Refuses a record that holds what no game could have written.
template <class Record>
void WithinBounds(const Record& r) {
  if (auto outside = record_bounds::OutOfBounds(r)) throw BlobError(*outside);
}

}  // namespace

std::string ToJson(const PlaySettingStru& r) {
  return Write(r);
}

std::string ToJson(const GamePlayInfoS& r) {
  return Write(r);
}

std::string ToJson(const GameRankInfo& r) {
  return Write(r);
}

PlaySettingStru PlaySettingFromJson(const std::string& text) {
  return ReadRecord<PlaySettingStru>(text);
}

GamePlayInfoS GamePlayTotalFromJson(const std::string& text) {
  GamePlayInfoS r = ReadRecord<GamePlayInfoS>(text);
  WithinBounds(r);
  return r;
}

GameRankInfo RankRowFromJson(const std::string& text) {
  GameRankInfo r = ReadRecord<GameRankInfo>(text);
  // The bounds check takes rank rows as a span, so the single row is passed as a span of one.
  WithinBounds(std::span<const GameRankInfo>(&r, 1));
  r.WDate = platform::FromTicks(0);
  r.WDateStored = 0;
  // The game it was saved from is not in progress on this device.
  r.CurrPlay = false;
  return r;
}

}  // namespace cloud_blob
