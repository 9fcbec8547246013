#include "state/save_codec.h"

#include <cstring>

#include "state/nrbf_reader.h"
#include "state/nrbf_writer.h"
#include "state/outside_text.h"

namespace save_codec {
namespace {

using nrbf::MemberSpec;
using nrbf::MemberType;

constexpr std::size_t kMaxMembers = 8;
// 9999-12-31 23:59:59.9999999, the last instant a DateTime can hold.
constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999ULL;
constexpr std::int64_t kTicksPerMillisecond = 10'000;

// The member values of one decoded object, addressed by the record's own member order.
class Fields {
 public:
  Fields(const nrbf::Graph& g, const nrbf::Value* values, const std::uint8_t* slots)
      : g_(g), values_(values), slots_(slots) {}

  bool Bool(int k) const { return At(k).bits != 0; }
  std::int32_t Int32(int k) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(At(k).bits));
  }
  float Single(int k) const {
    const auto u = static_cast<std::uint32_t>(At(k).bits);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double Double(int k) const {
    const std::uint64_t u = At(k).bits;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  std::uint64_t Word(int k) const { return At(k).bits; }
  std::optional<std::string> String(int k) const {
    const nrbf::Value& v = At(k);
    if (v.kind == nrbf::Value::Kind::kNull) return std::nullopt;
    const nrbf::Target t = g_.Find(v.ref);
    if (t.kind != nrbf::Target::Kind::kString)
      throw nrbf::FormatError("a string member refers to no string");
    return std::string(g_.string(t.index).text);
  }

 private:
  const nrbf::Value& At(int k) const { return values_[slots_[k]]; }

  const nrbf::Graph& g_;
  const nrbf::Value* values_;
  const std::uint8_t* slots_;
};

// Per record type: its stream name, members in order, and how its fields map to them.
template <class T>
struct Schema;

template <>
struct Schema<PlaySettingStru> {
  static constexpr std::string_view kName = kPlaySettingType;
  static constexpr std::array<MemberSpec, 7> kMembers{{{"FirstGame", MemberType::kBoolean},
                                                       {"TestMode", MemberType::kBoolean},
                                                       {"IsGameCompleted", MemberType::kBoolean},
                                                       {"IsTutorialMode", MemberType::kBoolean},
                                                       {"IsUseTurningFource", MemberType::kBoolean},
                                                       {"LangSelect", MemberType::kInt32},
                                                       {"JoyPos", MemberType::kInt32}}};
  static void Write(nrbf::Writer& w, const PlaySettingStru& r, std::int32_t&) {
    w.Bool(r.FirstGame);
    w.Bool(r.TestMode);
    w.Bool(r.IsGameCompleted);
    w.Bool(r.IsTutorialMode);
    w.Bool(r.IsUseTurningFource);
    w.Int32(r.LangSelect);
    w.Int32(r.JoyPos);
  }
  static void Read(const Fields& f, PlaySettingStru& r) {
    r = {f.Bool(0), f.Bool(1), f.Bool(2), f.Bool(3), f.Bool(4), f.Int32(5), f.Int32(6)};
  }
};

template <>
struct Schema<SoundSettingStru> {
  static constexpr std::string_view kName = kSoundSettingType;
  static constexpr std::array<MemberSpec, 5> kMembers{{{"SoundEffect", MemberType::kBoolean},
                                                       {"BgmEffect", MemberType::kBoolean},
                                                       {"SoundVolume", MemberType::kSingle},
                                                       {"BgmVolume", MemberType::kSingle},
                                                       {"GameSpeed", MemberType::kInt32}}};
  static void Write(nrbf::Writer& w, const SoundSettingStru& r, std::int32_t&) {
    w.Bool(r.SoundEffect);
    w.Bool(r.BgmEffect);
    w.Single(r.SoundVolume);
    w.Single(r.BgmVolume);
    w.Int32(r.GameSpeed);
  }
  static void Read(const Fields& f, SoundSettingStru& r) {
    r = {f.Bool(0), f.Bool(1), f.Single(2), f.Single(3), f.Int32(4)};
  }
};

template <>
struct Schema<GamePlayInfoS> {
  static constexpr std::string_view kName = kGamePlayInfoType;
  static constexpr std::array<MemberSpec, 8> kMembers{{{"Score_", MemberType::kDouble},
                                                       {"Money_", MemberType::kDouble},
                                                       {"MaxValue_", MemberType::kInt32},
                                                       {"ItemUse1_", MemberType::kInt32},
                                                       {"ItemUse2_", MemberType::kInt32},
                                                       {"ItemUse3_", MemberType::kInt32},
                                                       {"ItemUse4_", MemberType::kInt32},
                                                       {"RestCnt_", MemberType::kInt32}}};
  static void Write(nrbf::Writer& w, const GamePlayInfoS& r, std::int32_t&) {
    w.Double(r.Score_);
    w.Double(r.Money_);
    w.Int32(r.MaxValue_);
    w.Int32(r.ItemUse1_);
    w.Int32(r.ItemUse2_);
    w.Int32(r.ItemUse3_);
    w.Int32(r.ItemUse4_);
    w.Int32(r.RestCnt_);
  }
  static void Read(const Fields& f, GamePlayInfoS& r) {
    r = {f.Double(0), f.Double(1), f.Int32(2), f.Int32(3),
         f.Int32(4),  f.Int32(5),  f.Int32(6), f.Int32(7)};
  }
};

template <>
struct Schema<GameRankInfo> {
  static constexpr std::string_view kName = kRankType;
  static constexpr std::array<MemberSpec, 5> kMembers{{{"RescueCnt", MemberType::kDouble},
                                                       {"Score", MemberType::kDouble},
                                                       {"MaxValue_", MemberType::kInt32},
                                                       {"CurrPlay", MemberType::kBoolean},
                                                       {"WDate", MemberType::kDateTime}}};
  static void Write(nrbf::Writer& w, const GameRankInfo& r, std::int32_t&) {
    w.Double(r.RescueCnt);
    w.Double(r.Score);
    w.Int32(r.MaxValue_);
    w.Bool(r.CurrPlay);
    w.DateWord(DateWord(r));
  }
  static void Read(const Fields& f, GameRankInfo& r) {
    r.RescueCnt = f.Double(0);
    r.Score = f.Double(1);
    r.MaxValue_ = f.Int32(2);
    r.CurrPlay = f.Bool(3);
    SetDateWord(r, f.Word(4));
  }
};

template <>
struct Schema<ADInfoStru> {
  static constexpr std::string_view kName = kADInfoType;
  static constexpr std::array<MemberSpec, 4> kMembers{{{"Kind_", MemberType::kInt32},
                                                       {"timeStd_", MemberType::kSingle},
                                                       {"timeRest_", MemberType::kSingle},
                                                       {"SDate", MemberType::kString}}};
  static void Write(nrbf::Writer& w, const ADInfoStru& r, std::int32_t& next_id) {
    w.Int32(r.Kind_);
    w.Single(r.timeStd_);
    w.Single(r.timeRest_);
    if (r.SDate) {
      w.StringRecord(next_id++, *r.SDate);
    } else {
      w.NullRecord();
    }
  }
  static void Read(const Fields& f, ADInfoStru& r) {
    r = {f.Int32(0), f.Single(1), f.Single(2), f.String(3)};
  }
};

template <>
struct Schema<BaseCellData> {
  static constexpr std::string_view kName = kBaseCellType;
  static constexpr std::array<MemberSpec, 4> kMembers{{{"BaseCellidx_", MemberType::kInt32},
                                                       {"Value_", MemberType::kInt32},
                                                       {"row_", MemberType::kInt32},
                                                       {"col_", MemberType::kInt32}}};
  static void Write(nrbf::Writer& w, const BaseCellData& r, std::int32_t&) {
    w.Int32(r.BaseCellidx_);
    w.Int32(r.Value_);
    w.Int32(r.row_);
    w.Int32(r.col_);
  }
  static void Read(const Fields& f, BaseCellData& r) {
    r.BaseCellidx_ = f.Int32(0);
    r.Value_ = f.Int32(1);
    r.row_ = f.Int32(2);
    r.col_ = f.Int32(3);
  }
};

// The constant metadata bytes of T's 0x05 record, built once.
template <class T>
std::span<const std::uint8_t> Metadata() {
  static const std::vector<std::uint8_t> bytes =
      nrbf::ClassMetadata(Schema<T>::kName, Schema<T>::kMembers);
  return bytes;
}

// --- decoding -----------------------------------------------------------------

// Equal texts. Type and member names are short, and comparing them in place
// beats a library call per name.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool SameType(const nrbf::Member& m, MemberType expected) {
  if (expected == MemberType::kString) return m.type == nrbf::BinaryType::kString;
  return m.type == nrbf::BinaryType::kPrimitive &&
         m.primitive == static_cast<std::uint8_t>(expected);
}

// Where each of T's members stands in the stream's class, checked once per class.
template <class T>
class MemberMap {
 public:
  explicit MemberMap(const nrbf::Graph& g) : g_(g) {}

  const std::uint8_t* SlotsFor(std::uint32_t class_index) {
    if (class_index != mapped_class_) Map(class_index);
    return slots_.data();
  }

 private:
  void Map(std::uint32_t class_index) {
    const nrbf::ClassInfo& info = g_.class_info(class_index);
    if (!SameText(info.name, Schema<T>::kName))
      throw nrbf::FormatError("the record is a " + OutsideText(info.name) + ", not a " +
                              std::string(Schema<T>::kName));
    const std::span<const nrbf::Member> members = g_.members(info);
    const auto& expected = Schema<T>::kMembers;
    for (std::size_t k = 0; k < expected.size(); ++k) slots_[k] = Find(members, expected[k], k);
    mapped_class_ = class_index;
  }

  // Streams of these records keep the declared order, so the member's own slot is
  // tried first.
  static std::uint8_t Find(std::span<const nrbf::Member> members, const MemberSpec& want,
                           std::size_t hint) {
    std::size_t at = hint;
    if (at >= members.size() || !SameText(members[at].name, want.name)) {
      at = 0;
      while (at < members.size() && !SameText(members[at].name, want.name)) ++at;
      if (at == members.size() || at > 255)
        throw nrbf::FormatError("member " + std::string(want.name) + " is missing");
    }
    if (!SameType(members[at], want.type))
      throw nrbf::FormatError("member " + std::string(want.name) + " is of another type");
    return static_cast<std::uint8_t>(at);
  }

  const nrbf::Graph& g_;
  std::array<std::uint8_t, kMaxMembers> slots_{};
  std::uint32_t mapped_class_ = UINT32_MAX;
};

template <class T>
void ReadObject(const nrbf::Graph& g, MemberMap<T>& map, const nrbf::Object& o, T& out) {
  Schema<T>::Read(Fields(g, g.values(o), map.SlotsFor(o.class_index)), out);
}

template <class T>
T DecodeSingle(ByteView bytes) {
  const nrbf::Graph g(bytes);
  const nrbf::Target root = g.Find(g.root_id());
  if (root.kind != nrbf::Target::Kind::kObject)
    throw nrbf::FormatError("the root is not a single record");
  MemberMap<T> map(g);
  T record;
  ReadObject(g, map, g.object(root.index), record);
  return record;
}

// For every entry of the root array, once its length has been checked against
// [min_length, max_length], asks `place(i)` where entry i goes and fills it;
// `absent(i)` is called for an absent entry instead.
template <class T, class Place, class Absent>
void DecodeArray(ByteView bytes, std::int32_t min_length, std::int32_t max_length, Place place,
                 Absent absent) {
  const nrbf::Graph g(bytes);
  const nrbf::Target root = g.Find(g.root_id());
  if (root.kind != nrbf::Target::Kind::kArray) throw nrbf::FormatError("the root is not an array");
  const nrbf::Array& a = g.array(root.index);
  if (!SameText(a.element_type, Schema<T>::kName))
    throw nrbf::FormatError("the array holds " + OutsideText(a.element_type) + ", not " +
                            std::string(Schema<T>::kName));
  if (a.length < min_length || a.length > max_length)
    throw nrbf::FormatError("the array has " + std::to_string(a.length) + " entries");
  MemberMap<T> map(g);
  std::int32_t i = 0;
  for (const nrbf::Element& e : g.elements(a)) {
    if (e.null_count > 0) {
      for (std::uint32_t n = 0; n < e.null_count; ++n) absent(i++);
      continue;
    }
    const nrbf::Target t = g.Find(e.ref);
    if (t.kind != nrbf::Target::Kind::kObject)
      throw nrbf::FormatError("array entry " + std::to_string(i) + " refers to no record");
    ReadObject(g, map, g.object(t.index), place(i));
    ++i;
  }
}

// --- encoding -----------------------------------------------------------------

template <class T>
Bytes EncodeSingle(const T& value) {
  Bytes out;
  out.reserve(256);
  nrbf::Writer w(out);
  w.StreamStart();
  w.ClassRecord(1, Metadata<T>());
  std::int32_t next_id = 2;
  Schema<T>::Write(w, value, next_id);
  w.StreamEnd();
  w.Finish();
  return out;
}

// Rows of a value-record array take the negated ids of one counter from 3; their
// string objects take the counter itself.
template <class T>
Bytes EncodeValueArray(std::span<const T> rows, std::size_t reserve) {
  Bytes out;
  out.reserve(reserve);
  nrbf::Writer w(out);
  w.StreamStart();
  w.ArrayRecord(1, static_cast<std::int32_t>(rows.size()), Schema<T>::kName);
  std::int32_t next_id = 3;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int32_t id = -next_id++;
    if (i == 0) {
      w.ClassRecord(id, Metadata<T>());
    } else {
      w.ClassWithId(id, -3);
    }
    Schema<T>::Write(w, rows[i], next_id);
  }
  w.StreamEnd();
  w.Finish();
  return out;
}

void WriteAbsentRun(nrbf::Writer& w, std::uint8_t run) {
  if (run == 1) {
    w.NullRecord();
  } else if (run > 1) {
    w.NullRun(run);
  }
}

}  // namespace

Bytes EncodePlaySetting(const PlaySettingStru& value) {
  return EncodeSingle(value);
}
Bytes EncodeSoundSetting(const SoundSettingStru& value) {
  return EncodeSingle(value);
}
Bytes EncodeGamePlayInfo(const GamePlayInfoS& value) {
  return EncodeSingle(value);
}

PlaySettingStru DecodePlaySetting(ByteView bytes) {
  return DecodeSingle<PlaySettingStru>(bytes);
}
SoundSettingStru DecodeSoundSetting(ByteView bytes) {
  return DecodeSingle<SoundSettingStru>(bytes);
}
GamePlayInfoS DecodeGamePlayInfo(ByteView bytes) {
  return DecodeSingle<GamePlayInfoS>(bytes);
}

Bytes EncodeRanking(std::span<const GameRankInfo> rows) {
  return EncodeValueArray(rows, 512);
}

Bytes EncodeADInfo(std::span<const ADInfoStru, 5> slots) {
  return EncodeValueArray(std::span<const ADInfoStru>(slots), 320);
}

std::vector<GameRankInfo> DecodeRanking(ByteView bytes) {
  std::vector<GameRankInfo> rows;
  rows.reserve(ClsData::GameRankCurr.size());
  DecodeArray<GameRankInfo>(
      bytes, 1, INT32_MAX, [&](std::int32_t) -> GameRankInfo& { return rows.emplace_back(); },
      [](std::int32_t i) {
        throw nrbf::FormatError("ranking row " + std::to_string(i) + " is absent");
      });
  return rows;
}

std::array<ADInfoStru, 5> DecodeADInfo(ByteView bytes) {
  std::array<ADInfoStru, 5> slots;
  DecodeArray<ADInfoStru>(
      bytes, 5, 5, [&](std::int32_t i) -> ADInfoStru& { return slots[i]; },
      [](std::int32_t i) {
        throw nrbf::FormatError("reward slot " + std::to_string(i) + " is absent");
      });
  return slots;
}

// Present entries are numbered from 3 in array order and follow the array as
// records; the first carries the class metadata.
Bytes EncodeBoard(const BoardEntries& entries) {
  Bytes out;
  out.reserve(1024);
  nrbf::Writer w(out);
  w.StreamStart();
  w.ArrayRecord(1, static_cast<std::int32_t>(entries.size()), Schema<BaseCellData>::kName);
  std::int32_t next_id = 3;
  std::uint8_t run = 0;
  for (const auto& entry : entries) {
    if (!entry) {
      ++run;
      continue;
    }
    WriteAbsentRun(w, run);
    run = 0;
    w.MemberReference(next_id++);
  }
  WriteAbsentRun(w, run);
  std::int32_t id = 3;
  for (const auto& entry : entries) {
    if (!entry) continue;
    if (id == 3) {
      w.ClassRecord(id, Metadata<BaseCellData>());
    } else {
      w.ClassWithId(id, 3);
    }
    ++id;
    Schema<BaseCellData>::Write(w, *entry, next_id);
  }
  w.StreamEnd();
  w.Finish();
  return out;
}

Bytes EncodeBoard(const BoardSnapshot& cells) {
  BoardEntries entries;
  for (std::size_t i = 0; i < cells.size(); ++i) entries[i] = cells[i];
  return EncodeBoard(entries);
}

BoardEntries DecodeBoard(ByteView bytes) {
  BoardEntries entries;
  DecodeArray<BaseCellData>(
      bytes, 36, 36, [&](std::int32_t i) -> BaseCellData& { return entries[i].emplace(); },
      [](std::int32_t) {});
  return entries;
}

std::uint64_t DateWord(const GameRankInfo& row) {
  const std::int64_t ticks = platform::ToTicks(row.WDate);
  if (row.WDateStored) {
    const auto stored = static_cast<std::int64_t>(*row.WDateStored & nrbf::kTicksMask);
    if (stored - stored % kTicksPerMillisecond == ticks) return *row.WDateStored;
  }
  return static_cast<std::uint64_t>(ticks) | nrbf::kKindLocal;
}

void SetDateWord(GameRankInfo& row, std::uint64_t word) {
  const std::uint64_t ticks = word & nrbf::kTicksMask;
  if (ticks > kMaxTicks) throw nrbf::FormatError("a date lies past the last representable day");
  row.WDate = platform::FromTicks(static_cast<std::int64_t>(ticks));
  row.WDateStored = word;
}

std::string RootTypeName(ByteView bytes) {
  const nrbf::Graph g(bytes);
  return std::string(g.RootTypeName());
}

}  // namespace save_codec
