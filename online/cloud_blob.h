// The saved games of the cloud copy: one compact UTF-8 JSON object per record,
// its members the record's fields by name in declared order.
#pragma once

#include <stdexcept>
#include <string>

#include "state/cls_data.h"

namespace cloud_blob {

// A blob that is empty, too large, not JSON, not of the record's shape, or holding
// a score, gem or item count outside the bounds of state/record_bounds.h.
class BlobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest blob read; a flat record takes a few hundred bytes.
inline constexpr std::size_t kMaxBlobBytes = 64 * 1024;

std::string ToJson(const PlaySettingStru& r);
std::string ToJson(const GamePlayInfoS& r);
// The row without its date.
std::string ToJson(const GameRankInfo& r);

// Readers: members absent from the blob take their zero values, members the
// record does not have are ignored. Throw BlobError.
PlaySettingStru PlaySettingFromJson(const std::string& text);
GamePlayInfoS GamePlayTotalFromJson(const std::string& text);
// A row read from the cloud carries the zero date (tick count 0) and stands as a
// finished game, whatever its CurrPlay said.
GameRankInfo RankRowFromJson(const std::string& text);

}  // namespace cloud_blob
