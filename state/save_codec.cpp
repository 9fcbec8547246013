#include "state/save_codec.h"

#include <cstring>
#include <type_traits>

#include "nrbf/reader.h"
#include "nrbf/writer.h"
#include "state/outside_text.h"
#include "state/record_tables.h"

namespace save_codec {
namespace {

using nrbf::MemberSpec;
using nrbf::MemberType;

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

// T's members as its streams list them.
template <class T>
constexpr std::array<MemberSpec, record_tables::kFieldCount<T>> MemberSpecs() {
  std::array<MemberSpec, record_tables::kFieldCount<T>> specs{};
  record_tables::ForEachFieldAt<T>([&](std::size_t k, const auto& field) {
    specs[k] = {field.name, field.wire};
  });
  return specs;
}

template <class T>
constexpr std::array<MemberSpec, record_tables::kFieldCount<T>> kMembers = MemberSpecs<T>();

template <class T>
constexpr std::string_view kTypeName = record_tables::Table<T>::kTypeName;

// Writes one member value of `record`; a string takes the next object id.
template <class T, class Value>
void WriteValue(nrbf::Writer& w, const T& record, const Value& v, std::int32_t& next_id) {
  if constexpr (std::is_same_v<Value, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_same_v<Value, std::int32_t>) {
    w.Int32(v);
  } else if constexpr (std::is_same_v<Value, float>) {
    w.Single(v);
  } else if constexpr (std::is_same_v<Value, double>) {
    w.Double(v);
  } else if constexpr (std::is_same_v<Value, platform::DateTime>) {
    w.DateWord(DateWord(record));
  } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
    if (v) {
      w.StringRecord(next_id++, *v);
    } else {
      w.NullRecord();
    }
  }
}

template <class T>
void WriteRecord(nrbf::Writer& w, const T& record, std::int32_t& next_id) {
  record_tables::ForEachField<T>(
      [&](const auto& field) { WriteValue(w, record, record.*field.member, next_id); });
}

// Reads member k into `v`, a field of `record`.
template <class T, class Value>
void ReadValue(const Fields& f, int k, T& record, Value& v) {
  if constexpr (std::is_same_v<Value, bool>) {
    v = f.Bool(k);
  } else if constexpr (std::is_same_v<Value, std::int32_t>) {
    v = f.Int32(k);
  } else if constexpr (std::is_same_v<Value, float>) {
    v = f.Single(k);
  } else if constexpr (std::is_same_v<Value, double>) {
    v = f.Double(k);
  } else if constexpr (std::is_same_v<Value, platform::DateTime>) {
    SetDateWord(record, f.Word(k));
  } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
    v = f.String(k);
  }
}

template <class T>
void ReadRecord(const Fields& f, T& record) {
  record_tables::ForEachFieldAt<T>([&](std::size_t k, const auto& field) {
    ReadValue(f, static_cast<int>(k), record, record.*field.member);
  });
}

// The constant metadata bytes of T's 0x05 record, built once.
template <class T>
std::span<const std::uint8_t> Metadata() {
  static const std::vector<std::uint8_t> bytes = nrbf::ClassMetadata(kTypeName<T>, kMembers<T>);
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
    if (!SameText(info.name, kTypeName<T>))
      throw nrbf::FormatError("the record is a " + OutsideText(info.name) + ", not a " +
                              std::string(kTypeName<T>));
    const std::span<const nrbf::Member> members = g_.members(info);
    const auto& expected = kMembers<T>;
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
  std::array<std::uint8_t, record_tables::kFieldCount<T>> slots_{};
  std::uint32_t mapped_class_ = UINT32_MAX;
};

template <class T>
void ReadObject(const nrbf::Graph& g, MemberMap<T>& map, const nrbf::Object& o, T& out) {
  ReadRecord(Fields(g, g.values(o), map.SlotsFor(o.class_index)), out);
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
  if (!SameText(a.element_type, kTypeName<T>))
    throw nrbf::FormatError("the array holds " + OutsideText(a.element_type) + ", not " +
                            std::string(kTypeName<T>));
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
  WriteRecord(w, value, next_id);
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
  w.ArrayRecord(1, static_cast<std::int32_t>(rows.size()), kTypeName<T>);
  std::int32_t next_id = 3;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int32_t id = -next_id++;
    if (i == 0) {
      w.ClassRecord(id, Metadata<T>());
    } else {
      w.ClassWithId(id, -3);
    }
    WriteRecord(w, rows[i], next_id);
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
  w.ArrayRecord(1, static_cast<std::int32_t>(entries.size()), kTypeName<BaseCellData>);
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
    WriteRecord(w, *entry, next_id);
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
