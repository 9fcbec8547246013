// The parts of the MS-NRBF stream format that the save files use.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nrbf {

// Record-type bytes.
enum class RecordType : std::uint8_t {
  kHeader = 0x00,
  kClassWithId = 0x01,
  kClassWithMembersAndTypes = 0x05,
  kString = 0x06,
  kBinaryArray = 0x07,
  kMemberReference = 0x09,
  kNull = 0x0A,
  kMessageEnd = 0x0B,
  kLibrary = 0x0C,
  kNullMultiple256 = 0x0D,
};

// Member-type bytes of a class record.
enum class BinaryType : std::uint8_t { kPrimitive = 0, kString = 1, kClass = 4 };

// The member types of the saved records; the values are the primitive codes, and
// String is the code the format reserves for it.
enum class MemberType : std::uint8_t {
  kBoolean = 1,
  kDouble = 6,
  kInt32 = 8,
  kSingle = 11,
  kDateTime = 13,
  kString = 18,
};

// The one library id every saved record names.
inline constexpr std::int32_t kLibraryId = 2;

// DateTime words: ticks in the low 62 bits, the kind in the top two.
inline constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
inline constexpr std::uint64_t kKindLocal = std::uint64_t{2} << 62;

// A stream that is not a well-formed save file.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nrbf
