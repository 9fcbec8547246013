// Reads an MS-NRBF stream into a flat graph of records, resolved by object id.
//
// Hardened against hostile input: every count and length read from the stream is
// checked against the smallest encoding of what it counts in the bytes left,
// entries are made as they are read (so memory stays within a fixed multiple of
// the stream's size), records are found by id in constant time where their ids
// lie close and in logarithmic time otherwise, whatever ids the file picks, every loop
// consumes input, and nothing recurses. A stream that is not well-formed throws
// FormatError.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "nrbf/format.h"

namespace nrbf {

// A growable array of trivial values that keeps its first N entries inline, so
// that a save-file-sized stream is read without touching the heap. It grows only
// as entries are read, never by a count taken from the stream.
template <class T, std::size_t N>
class InlineVec {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  InlineVec() = default;
  InlineVec(const InlineVec&) = delete;
  InlineVec& operator=(const InlineVec&) = delete;

  // Takes the entry by value: the small entries then travel in registers rather
  // than through a temporary in memory.
  void push_back(T v) {
    if (size_ == capacity_) Grow();
    data_[size_++] = v;
  }
  // Appends `n` entries for the caller to fill; callers bound `n` by the bytes
  // left in the stream, each entry standing for at least one of them.
  T* Extend(std::size_t n) {
    while (capacity_ - size_ < n) Grow();
    T* first = data_ + size_;
    size_ += n;
    return first;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  void Grow() {
    if (data_ == inline_) heap_.assign(inline_, inline_ + size_);
    heap_.resize(capacity_ * 2);
    data_ = heap_.data();
    capacity_ *= 2;
  }

  T inline_[N];
  std::vector<T> heap_;
  T* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
};

// A text of the stream, viewed in place; trivial, so that arrays of records
// holding texts need no initialization.
struct Chars {
  const char* data;
  std::uint32_t size;
  operator std::string_view() const { return {data, size}; }
};

// One member of a class as the stream declares it.
struct Member {
  Chars name;
  BinaryType type;
  std::uint8_t primitive;  // primitive code when type is kPrimitive
  std::uint8_t size;       // its byte size
};

// The metadata of a 0x05 record, shared by the 0x01 records that name it.
struct ClassInfo {
  std::int32_t id;
  Chars name;
  std::uint32_t first_member;
  std::uint32_t member_count;
};

// A member value: the raw bits of a primitive, a string object by id, or null.
struct Value {
  enum class Kind : std::uint8_t { kNull, kPrimitive, kStringRef };
  std::uint64_t bits;
  std::int32_t ref;
  Kind kind;
};

// An instance of a class record.
struct Object {
  std::int32_t id;
  std::uint32_t class_index;
  std::uint32_t first_value;
};

struct StringObject {
  std::int32_t id;
  Chars text;
};

// An entry run of an array: one object by id, or `null_count` absent entries.
struct Element {
  std::int32_t ref;
  std::uint32_t null_count;  // 0 for an object entry
};

struct Array {
  std::int32_t id;
  Chars element_type;
  std::int32_t length;
  std::uint32_t first_element;
  std::uint32_t element_count;
};

// What an object id names; a value-initialized Target names nothing.
struct Target {
  enum class Kind : std::uint8_t { kNone, kObject, kString, kArray };
  Kind kind;
  std::uint32_t index;
};

// The records of one stream. The string views point into the parsed bytes,
// which must outlive the graph.
class Graph {
 public:
  // Parses the whole stream; throws FormatError.
  explicit Graph(std::span<const std::uint8_t> bytes);
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  std::int32_t root_id() const { return root_id_; }
  // The record with that id; Kind::kNone when there is none.
  Target Find(std::int32_t id) const;

  const Object& object(std::uint32_t i) const { return objects_[i]; }
  const StringObject& string(std::uint32_t i) const { return strings_[i]; }
  const Array& array(std::uint32_t i) const { return arrays_[i]; }
  const ClassInfo& class_info(std::uint32_t i) const { return classes_[i]; }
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
  void CheckDistinctIds() const;

  std::int32_t root_id_ = 0;
  // Capacities fit the largest save file, the 36-cell board.
  InlineVec<ClassInfo, 4> classes_;
  InlineVec<Member, 16> members_;
  InlineVec<Object, 40> objects_;
  InlineVec<Value, 160> values_;
  InlineVec<StringObject, 8> strings_;
  InlineVec<Array, 2> arrays_;
  InlineVec<Element, 40> elements_;
  // A few records are searched where they stand; more get an index: `dense_`
  // (by id from `dense_base_`, into `ids_`) when their ids lie close, else
  // `ids_` sorted by id.
  InlineVec<IdEntry, 48> ids_;
  std::vector<std::uint32_t> dense_;
  std::int64_t dense_base_ = 0;
};

}  // namespace nrbf
