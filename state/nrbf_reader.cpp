/*
 * Reads a stream in .NET's binary serialization format (NRBF), limited to the record kinds handled
 * below, into the flat arrays of a Graph. The Graph constructor runs Parser, which takes its bytes
 * through Cursor, and then indexes the records by id. Records name each other by id and a
 * reference may come before its target, so ids are resolved through Find only after the whole
 * stream is read. Malformed input leaves the constructor as a FormatError, so no half-read Graph
 * reaches a caller.
 */
#include "state/nrbf_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace nrbf {
namespace {

// Byte size of a fixed-size primitive; 0 for codes the save files never hold.
std::size_t PrimitiveSize(std::uint8_t code) {
  // No size exceeds 8, so each value fits the 64 bits that Cursor::Bits returns.
  // ClassWithMembersAndTypes refuses a member whose size is 0 before any of its values is read.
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
    // When a field is cut short the cursor has not moved yet, so the offset is the field's start;
    // a check made after a read reports the offset behind the field.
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
  std::uint64_t Bits(std::size_t n) {
    // Starts at zero because fewer than 8 bytes may be copied. Nothing is sign-extended: an Int16
    // of -1 (FF FF) gives 0xFFFF, so a user of the bits must narrow them to the member's type.
    std::uint64_t v = 0;
    Copy(&v, n);
    return v;
  }
  // A length-prefixed UTF-8 string, viewed in place.
  std::string_view Text() {
    // Each byte gives 7 bits, lowest group first, and its high bit says that another follows: 0x96
    // 0x01 is 22 + (1 << 7) = 150.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = U8();
      // The fifth byte may add only 3 bits, which keeps the length within 31 bits. The test also
      // refuses a set high bit, so the loop ends here at the latest.
      if (shift == 28 && b > 0x07) Fail("string length out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    Need(length);
    // The view points into the input bytes and is valid only as long as they are.
    std::string_view text(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return text;
  }

 private:
  void Need(std::size_t n) const {
    // Compares sizes instead of advancing the pointer first, so a huge n cannot form a pointer
    // beyond the buffer.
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
          // The end record must be the last byte. A stream without one fails in U8 when the bytes
          // run out.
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

  // A count of items that each take at least one byte of the stream.
  std::uint32_t Count() {
    const std::int32_t n = in_.I32();
    // Bounds the work before anything is stored: a count of 1,000,000 with 50 bytes left fails at
    // once.
    if (n < 0 || static_cast<std::size_t>(n) > in_.remaining()) in_.Fail("count out of range");
    return static_cast<std::uint32_t>(n);
  }

  void ClassWithMembersAndTypes() {
    const std::int32_t id = in_.I32();
    ClassInfo info;
    info.id = id;
    info.name = in_.Text();
    info.member_count = Count();
    info.first_member = static_cast<std::uint32_t>(g_.members_.size());
    // The stream lists all names, then all types, then a code for each primitive member only,
    // hence three loops.
    for (std::uint32_t i = 0; i < info.member_count; ++i)
      g_.members_.push_back(Member{in_.Text(), BinaryType::kPrimitive, 0});
    // Taken after the last push_back, since growth of members_ would leave the span dangling.
    std::span<Member> members(g_.members_.data() + info.first_member, info.member_count);
    for (Member& m : members) {
      const std::uint8_t type = in_.U8();
      if (type != static_cast<std::uint8_t>(BinaryType::kPrimitive) &&
          type != static_cast<std::uint8_t>(BinaryType::kString))
        in_.Fail("unsupported member type");
      m.type = static_cast<BinaryType>(type);
    }
    for (Member& m : members) {
      if (m.type != BinaryType::kPrimitive) continue;
      m.primitive = in_.U8();
      if (PrimitiveSize(m.primitive) == 0) in_.Fail("unsupported primitive type");
    }
    in_.I32();  // library id
    // Stored before the values are read, because ObjectValues finds the class by its index.
    g_.classes_.push_back(info);
    ObjectValues(id, static_cast<std::uint32_t>(g_.classes_.size() - 1));
  }

  void ClassWithId() {
    const std::int32_t id = in_.I32();
    const std::int32_t metadata_id = in_.I32();
    // A class is known by the id of the object that first described it, so that record must come
    // earlier in the stream.
    for (std::uint32_t i = 0; i < g_.classes_.size(); ++i) {
      if (g_.classes_[i].id == metadata_id) return ObjectValues(id, i);
    }
    in_.Fail("class record names unknown metadata");
  }

  void ObjectValues(std::int32_t id, std::uint32_t class_index) {
    // This reference survives the loop because reading values adds only to values_ and strings_.
    // Members are primitives or strings, so no other object starts in between and an object's
    // values lie side by side in member order.
    const ClassInfo& info = g_.classes_[class_index];
    g_.objects_.push_back(Object{id, class_index, static_cast<std::uint32_t>(g_.values_.size())});
    for (std::uint32_t i = 0; i < info.member_count; ++i) {
      const Member& m = g_.members_[info.first_member + i];
      g_.values_.push_back(m.type == BinaryType::kPrimitive ? PrimitiveValue(m.primitive)
                                                            : StringValue());
    }
  }

  Value PrimitiveValue(std::uint8_t code) {
    Value v;
    v.kind = Value::Kind::kPrimitive;
    v.bits = in_.Bits(PrimitiveSize(code));
    return v;
  }

  Value StringValue() {
    Value v;
    switch (static_cast<RecordType>(in_.U8())) {
      case RecordType::kString:
        v.kind = Value::Kind::kStringRef;
        v.ref = StringRecord();
        return v;
      case RecordType::kMemberReference:
        v.kind = Value::Kind::kStringRef;
        // The id is stored unchecked; its string may come later in the stream.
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
    Array a;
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
    // Counts entries, not array positions, since a run of absent elements is a single entry.
    a.element_count = static_cast<std::uint32_t>(g_.elements_.size()) - a.first_element;
    g_.arrays_.push_back(a);
  }

  // Each pass consumes at least one byte and fills at least one entry, so the
  // loop ends with the stream whatever the declared length.
  void ArrayEntries(std::int32_t length) {
    // Counts array positions. For length 5, an object, a run of 3 nulls and an object take it to
    // 1, 4 and 5, and leave three entries.
    std::int64_t filled = 0;
    while (filled < length) {
      const std::uint8_t type = in_.U8();
      switch (static_cast<RecordType>(type)) {
        case RecordType::kLibrary:
          Library();
          // Skips the increment below, as a library record fills no position.
          continue;
        case RecordType::kClassWithMembersAndTypes:
          ClassWithMembersAndTypes();
          // ObjectValues adds exactly one object, so back() is the one just read.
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
          // The increment after the switch adds the last position of the run.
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
};

Graph::Graph(std::span<const std::uint8_t> bytes, std::pmr::memory_resource* memory)
    : classes_(memory),
      members_(memory),
      objects_(memory),
      values_(memory),
      strings_(memory),
      arrays_(memory),
      elements_(memory),
      ids_(memory),
      dense_(memory) {
  // Room for the largest save file up front, so that the arena is not spent on
  // regrowth.
  classes_.reserve(2);
  members_.reserve(8);
  objects_.reserve(40);
  values_.reserve(160);
  strings_.reserve(4);
  elements_.reserve(40);
  Parser(*this, bytes).Run();
  BuildIdIndex();
}

void Graph::BuildIdIndex() {
  ids_.reserve(objects_.size() + strings_.size() + arrays_.size());
  for (std::uint32_t i = 0; i < objects_.size(); ++i)
    ids_.push_back({objects_[i].id, {Target::Kind::kObject, i}});
  for (std::uint32_t i = 0; i < strings_.size(); ++i)
    ids_.push_back({strings_[i].id, {Target::Kind::kString, i}});
  for (std::uint32_t i = 0; i < arrays_.size(); ++i)
    ids_.push_back({arrays_[i].id, {Target::Kind::kArray, i}});
  if (ids_.empty()) return;
  const auto [lo, hi] = std::minmax_element(
      ids_.begin(), ids_.end(), [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
  // Computed in 64 bits, as the distance between two 32-bit ids can overflow 32 bits. Ten records
  // with ids 1 to 12 give 12, within 4 * 10 + 16 = 56, and get the table; two records with ids 1
  // and 1000 exceed 24 and are sorted instead.
  const std::int64_t span = std::int64_t{hi->id} - lo->id + 1;
  // The save files number their records closely; a table indexed by id then
  // beats a search.
  if (span <= 4 * static_cast<std::int64_t>(ids_.size()) + 16) {
    dense_base_ = lo->id;
    dense_.assign(static_cast<std::size_t>(span), 0);
    for (std::uint32_t i = 0; i < ids_.size(); ++i) {
      std::uint32_t& slot = dense_[static_cast<std::size_t>(ids_[i].id - dense_base_)];
      if (slot != 0) throw FormatError("object id " + std::to_string(ids_[i].id) + " used twice");
      // Stored as index + 1, so that 0 can mean an unused id.
      slot = i + 1;
    }
    return;
  }
  // Find's binary search relies on this order, which also puts equal ids next to each other for
  // the check below.
  std::sort(ids_.begin(), ids_.end(),
            [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
  for (std::size_t i = 1; i < ids_.size(); ++i) {
    if (ids_[i].id == ids_[i - 1].id)
      throw FormatError("object id " + std::to_string(ids_[i].id) + " used twice");
  }
}

Target Graph::Find(std::int32_t id) const {
  // A filled dense_ means ids_ was left unsorted, so the binary search must not be used. With no
  // records at all both are empty and the search finds nothing.
  if (!dense_.empty()) {
    const std::int64_t at = std::int64_t{id} - dense_base_;
    if (at < 0 || at >= static_cast<std::int64_t>(dense_.size())) return {};
    const std::uint32_t slot = dense_[static_cast<std::size_t>(at)];
    return slot == 0 ? Target{} : ids_[slot - 1].target;
  }
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), id,
                                   [](const IdEntry& e, std::int32_t v) { return e.id < v; });
  return it != ids_.end() && it->id == id ? it->target : Target{};
}

// For an array this is the element type's name. A root that is a string fails just like an id that
// no record carries.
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
