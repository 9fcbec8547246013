#include "nrbf/reader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace nrbf {
namespace {

// Byte size of a fixed-size primitive; 0 for codes the save files never hold.
std::size_t PrimitiveSize(std::uint8_t code) {
  switch (code) {
    case 1:   // Boolean
    case 2:   // Byte
    case 10:  // SByte
      return 1;
    case 7:   // Int16
    case 14:  // UInt16
      return 2;
    case 8:   // Int32
    case 11:  // Single
    case 15:  // UInt32
      return 4;
    case 6:   // Double
    case 9:   // Int64
    case 12:  // TimeSpan
    case 13:  // DateTime
    case 16:  // UInt64
      return 8;
    default:
      return 0;
  }
}

// Reads little-endian fields, failing with the offset where the stream breaks.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
  bool at_end() const { return p_ == end_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError(what + " at offset " + std::to_string(p_ - begin_));
  }

  std::uint8_t U8() {
    Need(1);
    return *p_++;
  }
  std::int32_t I32() {
    std::int32_t v;
    Copy(&v, 4);
    return v;
  }
  // A primitive of 1, 2, 4 or 8 bytes, zero-extended. Each width is copied whole,
  // which keeps the value in a register instead of assembling it in memory.
  std::uint64_t Bits(std::size_t n) {
    switch (n) {
      case 1:
        return U8();
      case 2: {
        std::uint16_t v;
        Copy(&v, 2);
        return v;
      }
      case 4: {
        std::uint32_t v;
        Copy(&v, 4);
        return v;
      }
      default: {
        std::uint64_t v;
        Copy(&v, 8);
        return v;
      }
    }
  }
  // A length-prefixed UTF-8 string, viewed in place.
  Chars Text() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = U8();
      if (shift == 28 && b > 0x07) Fail("string length out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    Need(length);
    const Chars text{reinterpret_cast<const char*>(p_), length};
    p_ += length;
    return text;
  }

 private:
  void Need(std::size_t n) const {
    if (remaining() < n) Fail("stream cut short");
  }
  // NOTE: fills host bytes in order; the targets of this game are all little-endian.
  void Copy(void* out, std::size_t n) {
    Need(n);
    std::memcpy(out, p_, n);
    p_ += n;
  }

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace

// Fills a Graph from the stream, one record at a time, without recursion.
class Parser {
 public:
  Parser(Graph& g, std::span<const std::uint8_t> bytes) : g_(g), in_(bytes) {}

  void Run() {
    Header();
    while (true) {
      const std::uint8_t type = in_.U8();
      switch (static_cast<RecordType>(type)) {
        case RecordType::kMessageEnd:
          if (!in_.at_end()) in_.Fail("bytes after the end record");
          return;
        case RecordType::kLibrary:
          Library();
          break;
        case RecordType::kClassWithMembersAndTypes:
          ClassWithMembersAndTypes();
          break;
        case RecordType::kClassWithId:
          ClassWithId();
          break;
        case RecordType::kString:
          StringRecord();
          break;
        case RecordType::kBinaryArray:
          BinaryArray();
          break;
        default:
          Unexpected(type);
      }
    }
  }

 private:
  [[noreturn]] void Unexpected(std::uint8_t type) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    in_.Fail(std::string("unexpected record type 0x") + kHex[type >> 4] + kHex[type & 0xF]);
  }

  void Header() {
    if (in_.U8() != static_cast<std::uint8_t>(RecordType::kHeader))
      in_.Fail("no serialization header");
    g_.root_id_ = in_.I32();
    in_.I32();  // header id: not used by these streams
    const std::int32_t major = in_.I32();
    const std::int32_t minor = in_.I32();
    if (major != 1 || minor != 0) in_.Fail("unknown format version");
  }

  void Library() {
    in_.I32();   // library id: classes name it, but readers need not resolve it
    in_.Text();  // library name: any text
  }

  // A count of items that each take at least `smallest` bytes of the stream.
  std::uint32_t Count(std::size_t smallest) {
    const std::int32_t n = in_.I32();
    if (n < 0 || static_cast<std::size_t>(n) > in_.remaining() / smallest)
      in_.Fail("count out of range");
    return static_cast<std::uint32_t>(n);
  }

  // A member takes at least two bytes of the stream (a name's length and its
  // type), which bounds the count before anything is read; entries are made as
  // the names are read, never all at once.
  void ClassWithMembersAndTypes() {
    const std::int32_t id = in_.I32();
    const Chars name = in_.Text();
    const std::uint32_t count = Count(2);
    const auto first = static_cast<std::uint32_t>(g_.members_.size());
    for (std::uint32_t i = 0; i < count; ++i) g_.members_.push_back(Member{in_.Text(), {}, 0, 0});
    Member* members = g_.members_.data() + first;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t type = in_.U8();
      if (type != static_cast<std::uint8_t>(BinaryType::kPrimitive) &&
          type != static_cast<std::uint8_t>(BinaryType::kString))
        in_.Fail("unsupported member type");
      members[i].type = static_cast<BinaryType>(type);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      if (members[i].type != BinaryType::kPrimitive) continue;
      members[i].primitive = in_.U8();
      members[i].size = static_cast<std::uint8_t>(PrimitiveSize(members[i].primitive));
      if (members[i].size == 0) in_.Fail("unsupported primitive type");
    }
    in_.I32();  // library id
    g_.classes_.push_back(ClassInfo{id, name, first, count});
    const auto index = static_cast<std::uint32_t>(g_.classes_.size() - 1);
    if (!class_index_.empty() || g_.classes_.size() > kScannedClasses) IndexClass(index);
    ObjectValues(id, index);
  }

  // Up to this many classes a scan beats a table; past it, metadata is found by
  // id in logarithmic time, however many records name it and whatever their ids.
  static constexpr std::size_t kScannedClasses = 8;

  void IndexClass(std::uint32_t index) {
    if (class_index_.empty()) {
      for (std::uint32_t i = 0; i < index; ++i) class_index_.emplace(g_.classes_[i].id, i);
    }
    // The first class of an id keeps it, as the scan finds it.
    class_index_.emplace(g_.classes_[index].id, index);
  }

  void ClassWithId() {
    const std::int32_t id = in_.I32();
    const std::int32_t metadata_id = in_.I32();
    if (!class_index_.empty()) {
      const auto it = class_index_.find(metadata_id);
      if (it != class_index_.end()) return ObjectValues(id, it->second);
    } else {
      for (std::uint32_t i = 0; i < g_.classes_.size(); ++i) {
        if (g_.classes_[i].id == metadata_id) return ObjectValues(id, i);
      }
    }
    in_.Fail("class record names unknown metadata");
  }

  // Every value takes at least one byte, so the entries made for them at once
  // never outgrow the bytes left.
  void ObjectValues(std::int32_t id, std::uint32_t class_index) {
    const ClassInfo& info = g_.classes_[class_index];
    if (info.member_count > in_.remaining()) in_.Fail("stream cut short");
    g_.objects_.push_back(Object{id, class_index, static_cast<std::uint32_t>(g_.values_.size())});
    const Member* members = g_.members_.data() + info.first_member;
    Value* values = g_.values_.Extend(info.member_count);
    for (std::uint32_t i = 0; i < info.member_count; ++i) {
      if (members[i].type == BinaryType::kPrimitive) {
        values[i] = Value{in_.Bits(members[i].size), 0, Value::Kind::kPrimitive};
      } else {
        values[i] = StringValue();
      }
    }
  }

  Value StringValue() {
    Value v{0, 0, Value::Kind::kNull};
    switch (static_cast<RecordType>(in_.U8())) {
      case RecordType::kString:
        v.kind = Value::Kind::kStringRef;
        v.ref = StringRecord();
        return v;
      case RecordType::kMemberReference:
        v.kind = Value::Kind::kStringRef;
        v.ref = in_.I32();
        return v;
      case RecordType::kNull:
        return v;
      default:
        in_.Fail("a string member holds no string");
    }
  }

  std::int32_t StringRecord() {
    const std::int32_t id = in_.I32();
    g_.strings_.push_back(StringObject{id, in_.Text()});
    return id;
  }

  void BinaryArray() {
    Array a{};
    a.id = in_.I32();
    if (in_.U8() != 0) in_.Fail("unsupported array kind");
    if (in_.I32() != 1) in_.Fail("unsupported array rank");
    a.length = in_.I32();
    if (a.length < 0) in_.Fail("negative array length");
    if (in_.U8() != static_cast<std::uint8_t>(BinaryType::kClass))
      in_.Fail("unsupported array element type");
    a.element_type = in_.Text();
    in_.I32();  // library id
    a.first_element = static_cast<std::uint32_t>(g_.elements_.size());
    ArrayEntries(a.length);
    a.element_count = static_cast<std::uint32_t>(g_.elements_.size()) - a.first_element;
    g_.arrays_.push_back(a);
  }

  // Each pass consumes at least one byte, so the loop ends with the stream
  // whatever the declared length.
  void ArrayEntries(std::int32_t length) {
    std::int64_t filled = 0;
    while (filled < length) {
      const std::uint8_t type = in_.U8();
      switch (static_cast<RecordType>(type)) {
        case RecordType::kLibrary:
          Library();
          continue;
        case RecordType::kClassWithMembersAndTypes:
          ClassWithMembersAndTypes();
          g_.elements_.push_back(Element{g_.objects_.back().id, 0});
          break;
        case RecordType::kClassWithId:
          ClassWithId();
          g_.elements_.push_back(Element{g_.objects_.back().id, 0});
          break;
        case RecordType::kMemberReference:
          g_.elements_.push_back(Element{in_.I32(), 0});
          break;
        case RecordType::kNull:
          g_.elements_.push_back(Element{0, 1});
          break;
        case RecordType::kNullMultiple256: {
          const std::uint8_t count = in_.U8();
          if (count == 0 || count > length - filled) in_.Fail("absent entries overrun the array");
          g_.elements_.push_back(Element{0, count});
          filled += count - 1;
          break;
        }
        default:
          Unexpected(type);
      }
      ++filled;
    }
  }

  Graph& g_;
  Cursor in_;
  // Ordered rather than hashed: no choice of ids makes a lookup cost more.
  std::map<std::int32_t, std::uint32_t> class_index_;
};

Graph::Graph(std::span<const std::uint8_t> bytes) {
  Parser(*this, bytes).Run();
  BuildIdIndex();
}

namespace {

// Up to this many ids a plain search beats building an index.
constexpr std::size_t kSearchedIds = 16;

[[noreturn]] void DuplicateId(std::int32_t id) {
  throw FormatError("object id " + std::to_string(id) + " used twice");
}

}  // namespace

void Graph::BuildIdIndex() {
  const std::size_t count = objects_.size() + strings_.size() + arrays_.size();
  if (count <= kSearchedIds) return CheckDistinctIds();
  for (std::uint32_t i = 0; i < objects_.size(); ++i)
    ids_.push_back({objects_[i].id, {Target::Kind::kObject, i}});
  for (std::uint32_t i = 0; i < strings_.size(); ++i)
    ids_.push_back({strings_[i].id, {Target::Kind::kString, i}});
  for (std::uint32_t i = 0; i < arrays_.size(); ++i)
    ids_.push_back({arrays_[i].id, {Target::Kind::kArray, i}});
  const auto [lo, hi] = std::minmax_element(
      ids_.begin(), ids_.end(), [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
  const std::int64_t span = std::int64_t{hi->id} - lo->id + 1;
  // The save files number their records closely; a table indexed by id then
  // beats a search.
  if (span <= 4 * static_cast<std::int64_t>(ids_.size()) + 16) {
    dense_base_ = lo->id;
    dense_.assign(static_cast<std::size_t>(span), 0);
    for (std::uint32_t i = 0; i < ids_.size(); ++i) {
      std::uint32_t& slot = dense_[static_cast<std::size_t>(ids_[i].id - dense_base_)];
      if (slot != 0) DuplicateId(ids_[i].id);
      slot = i + 1;
    }
    return;
  }
  // Scattered ids are sorted and searched by halves: a hash table's buckets
  // could be chosen by the file, filling one of them with every id.
  std::sort(ids_.begin(), ids_.end(),
            [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
  const auto twice = std::adjacent_find(
      ids_.begin(), ids_.end(), [](const IdEntry& a, const IdEntry& b) { return a.id == b.id; });
  if (twice != ids_.end()) DuplicateId(twice->id);
}

void Graph::CheckDistinctIds() const {
  std::array<std::int32_t, kSearchedIds> seen;
  std::size_t n = 0;
  const auto add = [&](std::int32_t id) {
    for (std::size_t i = 0; i < n; ++i) {
      if (seen[i] == id) DuplicateId(id);
    }
    seen[n++] = id;
  };
  for (const Object& o : objects_) add(o.id);
  for (const StringObject& s : strings_) add(s.id);
  for (const Array& a : arrays_) add(a.id);
}

Target Graph::Find(std::int32_t id) const {
  if (!dense_.empty()) {
    const std::int64_t at = std::int64_t{id} - dense_base_;
    if (at < 0 || at >= static_cast<std::int64_t>(dense_.size())) return {};
    const std::uint32_t slot = dense_[static_cast<std::size_t>(at)];
    return slot == 0 ? Target{} : ids_[slot - 1].target;
  }
  if (!ids_.empty()) {
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), id,
                                     [](const IdEntry& e, std::int32_t v) { return e.id < v; });
    return it != ids_.end() && it->id == id ? it->target : Target{};
  }
  for (std::uint32_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].id == id) return {Target::Kind::kObject, i};
  }
  for (std::uint32_t i = 0; i < strings_.size(); ++i) {
    if (strings_[i].id == id) return {Target::Kind::kString, i};
  }
  for (std::uint32_t i = 0; i < arrays_.size(); ++i) {
    if (arrays_[i].id == id) return {Target::Kind::kArray, i};
  }
  return {};
}

std::string_view Graph::RootTypeName() const {
  const Target root = Find(root_id_);
  switch (root.kind) {
    case Target::Kind::kObject:
      return classes_[objects_[root.index].class_index].name;
    case Target::Kind::kArray:
      return arrays_[root.index].element_type;
    default:
      throw FormatError("the root record is missing");
  }
}

}  // namespace nrbf
