// Writes MS-NRBF records into a byte buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "state/nrbf_format.h"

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

// Appends records and values to `out`.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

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
  // A string object, or the null record for an absent string.
  void StringRecord(std::int32_t object_id, std::string_view text);
  void NullRecord() { Byte(RecordType::kNull); }
  // A run of `count` (2 to 255) absent array entries.
  void NullRun(std::uint8_t count);
  void MemberReference(std::int32_t id);

  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  void Int32(std::int32_t v) { Raw(&v, 4); }
  void Single(float v) { Raw(&v, 4); }
  void Double(double v) { Raw(&v, 8); }
  void DateWord(std::uint64_t v) { Raw(&v, 8); }
  // A length-prefixed UTF-8 string.
  void Text(std::string_view text);

 private:
  void Byte(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
  // NOTE: copies host bytes; the targets of this game are all little-endian.
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace nrbf
