// Reads an MS-NRBF stream into a flat graph of records, resolved by object id.
//
// Hardened against hostile input: every count and length read from the stream is
// checked against the bytes left before anything is allocated for it, every loop
// consumes input, and nothing recurses. A stream that is not well-formed throws
// FormatError.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "state/nrbf_format.h"

namespace nrbf {

// One member of a class as the stream declares it.
struct Member {
  std::string_view name;
  BinaryType type;
  std::uint8_t primitive = 0;  // primitive code when type is kPrimitive
};

// The metadata of a 0x05 record, shared by the 0x01 records that name it.
struct ClassInfo {
  std::int32_t id = 0;
  std::string_view name;
  std::uint32_t first_member = 0;
  std::uint32_t member_count = 0;
};

// A member value: the raw bits of a primitive, a string object by id, or null.
struct Value {
  enum class Kind : std::uint8_t { kPrimitive, kStringRef, kNull };
  std::uint64_t bits = 0;
  std::int32_t ref = 0;
  Kind kind = Kind::kNull;
};

// An instance of a class record.
struct Object {
  std::int32_t id = 0;
  std::uint32_t class_index = 0;
  std::uint32_t first_value = 0;
};

struct StringObject {
  std::int32_t id = 0;
  std::string_view text;
};

// An entry run of an array: one object by id, or `count` absent entries.
struct Element {
  std::int32_t ref = 0;
  std::uint32_t null_count = 0;  // 0 for an object entry
};

struct Array {
  std::int32_t id = 0;
  std::string_view element_type;
  std::int32_t length = 0;
  std::uint32_t first_element = 0;
  std::uint32_t element_count = 0;
};

// What an object id names.
struct Target {
  enum class Kind : std::uint8_t { kNone, kObject, kString, kArray };
  Kind kind = Kind::kNone;
  std::uint32_t index = 0;
};

// Scratch memory on the stack for one decode; spills to the heap only for
// streams far larger than any save file.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  std::pmr::memory_resource* resource() { return &resource_; }

 private:
  alignas(std::max_align_t) std::array<std::byte, 8192> buffer_;
  std::pmr::monotonic_buffer_resource resource_{buffer_.data(), buffer_.size()};
};

// The records of one stream. The string views point into the parsed bytes,
// which must outlive the graph.
class Graph {
 public:
  // Parses the whole stream; throws FormatError.
  Graph(std::span<const std::uint8_t> bytes, std::pmr::memory_resource* memory);

  std::int32_t root_id() const { return root_id_; }
  // The record with that id; Kind::kNone when there is none.
  Target Find(std::int32_t id) const;

  const Object& object(std::uint32_t i) const { return objects_[i]; }
  const StringObject& string(std::uint32_t i) const { return strings_[i]; }
  const Array& array(std::uint32_t i) const { return arrays_[i]; }
  const ClassInfo& class_info(std::uint32_t i) const { return classes_[i]; }
  std::size_t class_count() const { return classes_.size(); }
  std::span<const Member> members(const ClassInfo& c) const {
    return {members_.data() + c.first_member, c.member_count};
  }
  const Value* values(const Object& o) const { return values_.data() + o.first_value; }
  std::span<const Element> elements(const Array& a) const {
    return {elements_.data() + a.first_element, a.element_count};
  }
  // The type name of the root: its class name, or an array's element type name.
  std::string_view RootTypeName() const;

 private:
  friend class Parser;
  struct IdEntry {
    std::int32_t id;
    Target target;
  };
  void BuildIdIndex();

  std::int32_t root_id_ = 0;
  std::pmr::vector<ClassInfo> classes_;
  std::pmr::vector<Member> members_;
  std::pmr::vector<Object> objects_;
  std::pmr::vector<Value> values_;
  std::pmr::vector<StringObject> strings_;
  std::pmr::vector<Array> arrays_;
  std::pmr::vector<Element> elements_;
  // Sorted by id, or a dense table from `dense_base_` when the ids lie close.
  std::pmr::vector<IdEntry> ids_;
  std::pmr::vector<std::uint32_t> dense_;
  std::int64_t dense_base_ = 0;
};

}  // namespace nrbf
