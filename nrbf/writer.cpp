/*
 * Serializes MS-NRBF records by moving a write pointer through the caller's vector. The
 * constructor stretches that vector past its contents and Grow stretches it again when a write
 * finds too little room, so its size means nothing until Finish trims it. ClassMetadata uses a
 * Writer of its own to build bytes that ClassRecord later copies in after an object id. Records
 * come out in call order, and the caller writes member values and array entries after the record
 * that announces them.
 */
#include "nrbf/writer.h"

#include <algorithm>

namespace nrbf {
namespace {

// Any fixed text serves; readers do not compare it.
constexpr std::string_view kLibraryName = "Kovra";

}  // namespace

std::vector<std::uint8_t> ClassMetadata(std::string_view type_name,
                                        std::span<const MemberSpec> members) {
  std::vector<std::uint8_t> bytes;
  Writer w(bytes);
  w.Text(type_name);
  w.Int32(static_cast<std::int32_t>(members.size()));
  for (const MemberSpec& m : members) w.Text(m.name);
  for (const MemberSpec& m : members) {
    const bool is_string = m.type == MemberType::kString;
    w.U8(static_cast<std::uint8_t>(is_string ? BinaryType::kString : BinaryType::kPrimitive));
  }
  // String members add no code here: a numeric and a string member give two type bytes above but
  // only one code byte.
  for (const MemberSpec& m : members) {
    if (m.type != MemberType::kString) w.U8(static_cast<std::uint8_t>(m.type));
  }
  w.Int32(kLibraryId);
  w.Finish();
  return bytes;
}

// Writes after what `out` already holds, into its spare capacity.
Writer::Writer(std::vector<std::uint8_t>& out) : out_(out) {
  const std::size_t used = out.size();
  out.resize(std::max(out.capacity(), used + 64));
  p_ = out.data() + used;
  end_ = out.data() + out.size();
}

void Writer::Grow(std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
  // Doubling keeps repeated small writes cheap, and used + n covers one large write: with 60 of 64
  // bytes used, 200 more give 260, not 128. Resizing may move the storage, so both pointers are
  // derived again.
  out_.resize(std::max(out_.size() * 2, used + n));
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void Writer::StreamStart() {
  Byte(RecordType::kHeader);
  // The record meant as the root must therefore be written with object id 1.
  Int32(1);   // root id
  Int32(-1);  // header id
  Int32(1);   // major version
  Int32(0);   // minor version
  Byte(RecordType::kLibrary);
  Int32(kLibraryId);
  Text(kLibraryName);
}

void Writer::ClassRecord(std::int32_t object_id, std::span<const std::uint8_t> metadata) {
  Byte(RecordType::kClassWithMembersAndTypes);
  Int32(object_id);
  Raw(metadata.data(), metadata.size());
}

void Writer::ClassWithId(std::int32_t object_id, std::int32_t metadata_id) {
  Byte(RecordType::kClassWithId);
  Int32(object_id);
  Int32(metadata_id);
}

void Writer::ArrayRecord(std::int32_t object_id, std::int32_t length, std::string_view type_name) {
  Byte(RecordType::kBinaryArray);
  Int32(object_id);
  U8(0);     // single-dimensional, zero-based
  Int32(1);  // rank
  Int32(length);
  U8(static_cast<std::uint8_t>(BinaryType::kClass));
  Text(type_name);
  Int32(kLibraryId);
}

void Writer::StringRecord(std::int32_t object_id, std::string_view text) {
  Byte(RecordType::kString);
  Int32(object_id);
  Text(text);
}

void Writer::NullRun(std::uint8_t count) {
  Byte(RecordType::kNullMultiple256);
  U8(count);
}

void Writer::MemberReference(std::int32_t id) {
  Byte(RecordType::kMemberReference);
  Int32(id);
}

void Writer::Text(std::string_view text) {
  auto n = static_cast<std::uint32_t>(text.size());
  // Seven bits go out per byte, lowest first, with the high bit set while more follow: length 300
  // becomes 0xAC 0x02.
  while (n >= 0x80) {
    U8(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  U8(static_cast<std::uint8_t>(n));
  Raw(text.data(), text.size());
}

}  // namespace nrbf
