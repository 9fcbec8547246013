// The ranges a played game can reach for the stored figures: scores, gems and
// item counts. A save file or a cloud saved game holding a value outside them
// was not written by a game and is refused as unreadable; every increment of a
// stored count stops at its bound instead of overflowing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "state/cls_data.h"

namespace record_bounds {

// The highest score or gem count: 2^53, below which a double holds every whole
// number exactly and which a 64-bit leaderboard value holds as it is.
inline constexpr double kMaxAmount = 9007199254740992.0;
// The most items of one kind: a claim every cooldown for a lifetime stays far below.
inline constexpr std::int32_t kMaxItemCount = 1'000'000'000;

// What lies outside the bounds in the record ("Money_ 1e+308 is not from 0 to
// ..."), or nothing when every bounded field is within them.
std::optional<std::string> OutOfBounds(const GamePlayInfoS& figures);
std::optional<std::string> OutOfBounds(std::span<const GameRankInfo> rows);

// `count` raised by one, at most kMaxItemCount.
std::int32_t RaisedCount(std::int32_t count);
// `amount` raised by `gain`, at most kMaxAmount.
double RaisedAmount(double amount, double gain);

}  // namespace record_bounds
