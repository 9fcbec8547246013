#include "state/record_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/float_text.h"
#include "state/nrbf_format.h"
#include "state/save_codec.h"

namespace record_json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

template <class Bits>
std::string HexBits(Bits bits) {
  std::string text = "0x";
  for (int shift = static_cast<int>(sizeof(Bits)) * 8 - 4; shift >= 0; shift -= 4)
    text += kHex[(bits >> shift) & 0xF];
  return text;
}

// The JSON form of a value that is not finite; `bits` tells NaNs apart.
template <class Float, class Bits>
Json NonFiniteJson(Float v, Bits bits, Bits quiet_nan) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return bits == quiet_nan ? std::string("NaN") : "NaN:" + HexBits(bits);
}

template <class Float, class Bits>
Float NonFiniteFrom(const std::string& text, Bits quiet_nan) {
  if (text == "Infinity") return std::numeric_limits<Float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<Float>::infinity();
  Bits bits = quiet_nan;
  if (text != "NaN") {
    const std::string_view hex =
        std::string_view(text).substr(std::min<std::size_t>(6, text.size()));
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (!text.starts_with("NaN:0x") || hex.empty() || ec != std::errc() ||
        end != hex.data() + hex.size())
      throw std::invalid_argument("'" + text + "' is no number");
  }
  Float v;
  std::memcpy(&v, &bits, sizeof v);
  if (!std::isnan(v)) throw std::invalid_argument("'" + text + "' is no NaN");
  return v;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
      code = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      code = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      code = b & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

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
  if (!j.is_object() || j.size() != 1 || !j.contains("bytes") || !j["bytes"].is_string())
    throw std::invalid_argument("no text");
  const std::string hex = j["bytes"].get<std::string>();
  if (hex.size() % 2 != 0) throw std::invalid_argument("an odd number of hex digits");
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc() || end != hex.data() + i + 2)
      throw std::invalid_argument("no hex digits");
    text += static_cast<char>(value);
  }
  return text;
}

Json ToJson(const PlaySettingStru& r) {
  return {{"FirstGame", r.FirstGame},
          {"TestMode", r.TestMode},
          {"IsGameCompleted", r.IsGameCompleted},
          {"IsTutorialMode", r.IsTutorialMode},
          {"IsUseTurningFource", r.IsUseTurningFource},
          {"LangSelect", r.LangSelect},
          {"JoyPos", r.JoyPos}};
}

Json ToJson(const SoundSettingStru& r) {
  return {{"SoundEffect", r.SoundEffect},
          {"BgmEffect", r.BgmEffect},
          {"SoundVolume", SingleJson(r.SoundVolume)},
          {"BgmVolume", SingleJson(r.BgmVolume)},
          {"GameSpeed", r.GameSpeed}};
}

Json ToJson(const GamePlayInfoS& r) {
  return {{"Score_", DoubleJson(r.Score_)}, {"Money_", DoubleJson(r.Money_)},
          {"MaxValue_", r.MaxValue_},       {"ItemUse1_", r.ItemUse1_},
          {"ItemUse2_", r.ItemUse2_},       {"ItemUse3_", r.ItemUse3_},
          {"ItemUse4_", r.ItemUse4_},       {"RestCnt_", r.RestCnt_}};
}

Json ToJson(const GameRankInfo& r) {
  const std::uint64_t word = save_codec::DateWord(r);
  return {{"RescueCnt", DoubleJson(r.RescueCnt)},
          {"Score", DoubleJson(r.Score)},
          {"MaxValue_", r.MaxValue_},
          {"CurrPlay", r.CurrPlay},
          {"WDate", {{"ticks", word & nrbf::kTicksMask}, {"kind", word >> 62}}}};
}

Json ToJson(const ADInfoStru& r) {
  return {{"Kind_", r.Kind_},
          {"timeStd_", SingleJson(r.timeStd_)},
          {"timeRest_", SingleJson(r.timeRest_)},
          {"SDate", r.SDate ? TextJson(*r.SDate) : Json(nullptr)}};
}

Json ToJson(const BaseCellData& r) {
  return {
      {"BaseCellidx_", r.BaseCellidx_}, {"Value_", r.Value_}, {"row_", r.row_}, {"col_", r.col_}};
}

}  // namespace record_json
