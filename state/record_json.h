// The records of the state record as JSON objects, with their field names in
// field order: for the save tool and for dumps. Every value a save file can hold
// has a JSON form that reads back to the same bits: finite numbers as numbers
// (singles in their shortest form, 12.345 rather than 12.345000267028809),
// non-finite ones as the texts "NaN", "Infinity" and "-Infinity" (a NaN with
// other bits as "NaN:0x" and its bits in hex), and a text that is not valid
// UTF-8 as {"bytes": "its bytes in hex"}.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "state/record_tables.h"

namespace record_json {

using Json = nlohmann::ordered_json;

// A record with a table in state/record_tables.h, its fields in order; a
// ranking row's WDate as the 64-bit date word of the file: {"ticks": N, "kind": K}.
template <record_tables::HasTable T>
Json ToJson(const T& record);

// Every class-wide field of ClsData by name, in declared order.
Json ClsDataJson();

// A double or single and its JSON form, both ways; the readers throw
// std::invalid_argument for a JSON value that is no such form.
Json DoubleJson(double v);
Json SingleJson(float v);
double DoubleFrom(const Json& j);
float SingleFrom(const Json& j);

// A text and its JSON form, both ways (std::invalid_argument as above).
Json TextJson(const std::string& text);
std::string TextFrom(const Json& j);

// An array of records.
template <class Range>
Json ArrayJson(const Range& rows) {
  Json a = Json::array();
  for (const auto& row : rows) a.push_back(ToJson(row));
  return a;
}

}  // namespace record_json
