// The records of the state record as JSON objects, with their field names in
// field order: for the save tool and for dumps.
#pragma once

#include <nlohmann/json.hpp>

#include "state/cls_data.h"

namespace record_json {

using Json = nlohmann::ordered_json;

Json ToJson(const PlaySettingStru& r);
Json ToJson(const SoundSettingStru& r);
Json ToJson(const GamePlayInfoS& r);
// WDate as the 64-bit date word of the file: {"ticks": N, "kind": K}.
Json ToJson(const GameRankInfo& r);
Json ToJson(const ADInfoStru& r);
Json ToJson(const BaseCellData& r);

// An array of records.
template <class Range>
Json ArrayJson(const Range& rows) {
  Json a = Json::array();
  for (const auto& row : rows) a.push_back(ToJson(row));
  return a;
}

}  // namespace record_json
