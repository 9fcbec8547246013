/*
 * Converts records, numbers and texts to JSON values, and numbers and texts back. ToJson walks a
 * record's field table and picks each field's form by its C++ type at compile time; ClsDataJson
 * does the same one level up, for records, arrays of records and plain values. Values that JSON
 * cannot hold directly, such as NaNs or broken UTF-8, take a text or object form that the matching
 * reader decodes, throwing std::invalid_argument on a malformed one.
 */
#include "state/record_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "nrbf/format.h"
#include "platform/float_text.h"
#include "state/cls_data_fields.h"
#include "state/outside_text.h"
#include "state/record_tables.h"
#include "state/save_codec.h"

namespace record_json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

template <class Bits>
std::string HexBits(Bits bits) {
  std::string text = "0x";
  // Starts at the top four bits and keeps leading zeros, so a single always gives 8 digits and a
  // double 16.
  for (int shift = static_cast<int>(sizeof(Bits)) * 8 - 4; shift >= 0; shift -= 4)
    text += kHex[(bits >> shift) & 0xF];
  return text;
}

// The JSON form of a value that is not finite; `bits` tells NaNs apart.
template <class Float, class Bits>
Json NonFiniteJson(Float v, Bits bits, Bits quiet_nan) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // A single with bits 0x7FC00001 becomes "NaN:0x7fc00001", while 0x7FC00000 is plain "NaN".
  return bits == quiet_nan ? std::string("NaN") : "NaN:" + HexBits(bits);
}

template <class Float, class Bits>
Float NonFiniteFrom(const std::string& text, Bits quiet_nan) {
  if (text == "Infinity") return std::numeric_limits<Float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<Float>::infinity();
  Bits bits = quiet_nan;
  if (text != "NaN") {
    // Skips the six characters of "NaN:0x", which from_chars would not accept. The prefix itself
    // is tested only below, so the min keeps substr from throwing std::out_of_range on a shorter
    // text.
    const std::string_view hex =
        std::string_view(text).substr(std::min<std::size_t>(6, text.size()));
    // More digits than Bits can hold set ec, and a stray character leaves end short of the text's
    // end; both are refused.
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (!text.starts_with("NaN:0x") || hex.empty() || ec != std::errc() ||
        end != hex.data() + hex.size())
      throw std::invalid_argument("'" + text + "' is no number");
  }
  Float v;
  std::memcpy(&v, &bits, sizeof v);
  // The bits may spell an ordinary number: "NaN:0x3f800000" read as a single is 1.0, and is
  // refused.
  if (!std::isnan(v)) throw std::invalid_argument("'" + text + "' is no NaN");
  return v;
}

// The JSON form of one field of `record`.
template <class T, class Value>
Json ValueJson(const T& record, const Value& v) {
  if constexpr (std::is_same_v<Value, float>) {
    return SingleJson(v);
  } else if constexpr (std::is_same_v<Value, double>) {
    return DoubleJson(v);
  } else if constexpr (std::is_same_v<Value, platform::DateTime>) {
    // The word comes from the whole record rather than from v; its top two bits are the kind.
    const std::uint64_t word = save_codec::DateWord(record);
    return {{"ticks", word & nrbf::kTicksMask}, {"kind", word >> 62}};
  } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
    return v ? TextJson(*v) : Json(nullptr);
  } else {
    return v;
  }
}

// The value_type test comes first, so a type without one simply fails the concept. A std::string
// has one, but char has no table.
template <class T>
concept RecordArray = requires {
  typename T::value_type;
}
&&record_tables::HasTable<typename T::value_type>;

}  // namespace

Json DoubleJson(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return std::isfinite(v) ? Json(v) : NonFiniteJson(v, bits, std::uint64_t{0x7FF8000000000000});
}

Json SingleJson(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  if (!std::isfinite(v)) return NonFiniteJson(v, bits, std::uint32_t{0x7FC00000});
  // The shortest decimal that reads back as this single, held as the double it names.
  const std::string text = platform::ShortestText(v);
  // Widening v directly would bring out digits the single never had; SingleFrom narrows this
  // double again.
  double shortest = 0;
  platform::ReadDouble(text.data(), text.data() + text.size(), shortest);
  return Json(shortest);
}

double DoubleFrom(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string())
    return NonFiniteFrom<double>(j.get<std::string>(), std::uint64_t{0x7FF8000000000000});
  throw std::invalid_argument("no number");
}

float SingleFrom(const Json& j) {
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (j.is_string()) return NonFiniteFrom<float>(j.get<std::string>(), std::uint32_t{0x7FC00000});
  throw std::invalid_argument("no number");
}

Json TextJson(const std::string& text) {
  // The JSON library throws when it dumps a string that is not valid UTF-8, so such bytes go out
  // as hex.
  if (IsValidUtf8(text)) return text;
  std::string hex;
  for (const char c : text) {
    hex += kHex[static_cast<unsigned char>(c) >> 4];
    hex += kHex[static_cast<unsigned char>(c) & 0xF];
  }
  return Json{{"bytes", hex}};
}

std::string TextFrom(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  // The order matters: j is const, and indexing a const object by a missing key is undefined, so
  // contains must come before j["bytes"].
  if (!j.is_object() || j.size() != 1 || !j.contains("bytes") || !j["bytes"].is_string())
    throw std::invalid_argument("no text");
  const std::string hex = j["bytes"].get<std::string>();
  if (hex.size() % 2 != 0) throw std::invalid_argument("an odd number of hex digits");
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops quietly at the first character that is no digit: "1g" gives 1 with end one
    // short, which only the second test catches.
    if (ec != std::errc() || end != hex.data() + i + 2)
      throw std::invalid_argument("no hex digits");
    text += static_cast<char>(value);
  }
  return text;
}

template <record_tables::HasTable T>
Json ToJson(const T& record) {
  Json j = Json::object();
  record_tables::ForEachField<T>([&](const auto& field) {
    // The ordered JSON type keeps keys as inserted, so the output follows the table's order.
    j[std::string(field.name)] = ValueJson(record, record.*field.member);
  });
  return j;
}

// The template's body is visible only in this file, so a record type converted elsewhere needs its
// own line here or the program will not link.
template Json ToJson(const PlaySettingStru&);
template Json ToJson(const SoundSettingStru&);
template Json ToJson(const GamePlayInfoS&);
template Json ToJson(const GameRankInfo&);
template Json ToJson(const ADInfoStru&);
template Json ToJson(const BaseCellData&);

Json ClsDataJson() {
  Json j = Json::object();
  cls_data_fields::ForEachField([&]<class Value>(std::string_view name, const Value& v) {
    if constexpr (record_tables::HasTable<Value>) {
      j[std::string(name)] = ToJson(v);
    } else if constexpr (RecordArray<Value>) {
      // ArrayJson calls ToJson for each row, so an empty array gives [].
      j[std::string(name)] = ArrayJson(v);
    } else {
      j[std::string(name)] = v;
    }
  });
  return j;
}

}  // namespace record_json
