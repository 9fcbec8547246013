// Hand-made streams that are well-formed but built to cost a reader time or
// memory out of proportion to their size; shared by the tests and benchmarks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hostile {

using Bytes = std::vector<std::uint8_t>;

class Writer {
 public:
  Writer& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Writer& I32(std::int32_t v) {
    const auto at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &v, 4);
    return *this;
  }
  // A length-prefixed name shorter than 128 bytes.
  Writer& Name(std::string_view text) {
    U8(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // A length-prefixed text of `size` bytes.
  Writer& Text(std::size_t size, char fill) {
    for (std::size_t n = size;; n >>= 7) {
      U8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
      if (n <= 0x7F) break;
    }
    bytes.insert(bytes.end(), size, static_cast<std::uint8_t>(fill));
    return *this;
  }
  Writer& Start() { return U8(0x00).I32(1).I32(-1).I32(1).I32(0).U8(0x0C).I32(2).Name("L"); }
  // A class record without members.
  Writer& EmptyClass(std::int32_t id) { return U8(0x05).I32(id).Name("C").I32(0).I32(2); }
  Writer& ClassWithId(std::int32_t id, std::int32_t metadata_id) {
    return U8(0x01).I32(id).I32(metadata_id);
  }

  Bytes bytes;
};

// `classes` class records, then `objects` records that all name the last of
// them; the root (id 1) is the last object. Each record that names a class
// costs a reader that scans for its metadata a pass over every class.
inline Bytes ManyClassesNamedLast(std::int32_t classes, std::int32_t objects) {
  Writer w;
  w.Start();
  for (std::int32_t i = 0; i < classes; ++i) w.EmptyClass(i + 2);
  for (std::int32_t i = 0; i < objects; ++i)
    w.ClassWithId(i + 1 == objects ? 1 : classes + 2 + i, classes + 1);
  w.U8(0x0B);
  return std::move(w.bytes);
}

// The `k`-th of the ids that are multiples of `stride`, alternately above and
// below zero: stride, -stride, 2 * stride, -2 * stride, ...
inline std::int32_t StrideId(std::int32_t k, std::int32_t stride) {
  const std::int64_t multiple = (k + 2) / 2 * std::int64_t{stride};
  return static_cast<std::int32_t>(k % 2 == 0 ? multiple : -multiple);
}

// The number of buckets of the standard library's hash table once it holds
// `count` integer keys, reserved ahead or inserted one by one: keys that are
// multiples of it all share one bucket there.
inline std::int32_t OneBucketStride(std::size_t count, bool reserved) {
  std::unordered_map<std::int32_t, char> table;
  if (reserved) table.reserve(count);
  for (std::size_t i = 0; !reserved && i < count; ++i)
    table.emplace(static_cast<std::int32_t>(i), 0);
  return static_cast<std::int32_t>(table.bucket_count());
}

// `classes` class records, then `objects` records naming the last of them,
// every id a multiple of `stride` (the root is the first class); a string
// record pads the stream to about `size` bytes. The ids are far apart, so a reader
// must index them, and with the stride a hash table's bucket count they all
// fall into one bucket.
inline Bytes CollidingIds(std::size_t size, std::int32_t classes, std::int32_t objects,
                          std::int32_t stride) {
  Writer w;
  w.U8(0x00).I32(StrideId(0, stride)).I32(-1).I32(1).I32(0).U8(0x0C).I32(2).Name("L");
  std::int32_t k = 0;
  for (; k < classes; ++k) w.EmptyClass(StrideId(k, stride));
  for (std::int32_t i = 0; i < objects; ++i, ++k)
    w.ClassWithId(StrideId(k, stride), StrideId(classes - 1, stride));
  w.U8(0x06).I32(StrideId(k, stride));
  // Up to 3 bytes of text length and the end record follow.
  const std::size_t used = w.bytes.size() + 4;
  w.Text(size > used ? size - used : 0, 'x');
  w.U8(0x0B);
  return std::move(w.bytes);
}

// A class record that declares as many members as the bytes after it could
// hold if each took `bytes_per_member`, followed by nameless members up to
// `size` bytes: a reader that makes its entries from the count, not as it
// reads them, pays for every one at once.
inline Bytes MemberCountBomb(std::size_t size, std::size_t bytes_per_member) {
  Writer w;
  w.Start().U8(0x05).I32(1).Name("C");
  const std::size_t left = size - w.bytes.size() - 4;
  w.I32(static_cast<std::int32_t>(left / bytes_per_member));
  w.bytes.resize(size, 0x00);
  return std::move(w.bytes);
}

}  // namespace hostile
