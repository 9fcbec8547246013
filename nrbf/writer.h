// Writes MS-NRBF records into a byte buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/format.h"

namespace nrbf {

// One member of a record as it stands in the stream.
struct MemberSpec {
  std::string_view name;
  MemberType type;
};

// The class metadata of a 0x05 record from its type name up to its library id,
// the part that is the same in every stream of that record.
std::vector<std::uint8_t> ClassMetadata(std::string_view type_name,
                                        std::span<const MemberSpec> members);

// Appends records and values to `out`; `out` holds exactly the written bytes
// after Finish.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Trims `out` to the bytes written.
  void Finish() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

  // Header and library record: the start of every stream.
  void StreamStart();
  // The end record.
  void StreamEnd() { Byte(RecordType::kMessageEnd); }
  // A 0x05 record with `metadata` from ClassMetadata; its member values follow.
  void ClassRecord(std::int32_t object_id, std::span<const std::uint8_t> metadata);
  // A 0x01 record reusing the metadata of `metadata_id`; its member values follow.
  void ClassWithId(std::int32_t object_id, std::int32_t metadata_id);
  // A one-dimensional array of class records.
  void ArrayRecord(std::int32_t object_id, std::int32_t length, std::string_view type_name);
  // A string object.
  void StringRecord(std::int32_t object_id, std::string_view text);
  // The null record, for an absent string or array entry.
  void NullRecord() { Byte(RecordType::kNull); }
  // A run of `count` (2 to 255) absent array entries.
  void NullRun(std::uint8_t count);
  void MemberReference(std::int32_t id);

  void U8(std::uint8_t b) {
    Room(1);
    *p_++ = b;
  }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Int32(std::int32_t v) { Raw(&v, 4); }
  void Single(float v) { Raw(&v, 4); }
  void Double(double v) { Raw(&v, 8); }
  void DateWord(std::uint64_t v) { Raw(&v, 8); }
  // A length-prefixed UTF-8 string.
  void Text(std::string_view text);

 private:
  void Byte(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
  // NOTE: copies host bytes; the targets of this game are all little-endian.
  void Raw(const void* bytes, std::size_t n) {
    Room(n);
    std::memcpy(p_, bytes, n);
    p_ += n;
  }
  void Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
  }
  void Grow(std::size_t n);

  std::vector<std::uint8_t>& out_;
  std::uint8_t* p_;
  std::uint8_t* end_;
};

}  // namespace nrbf
