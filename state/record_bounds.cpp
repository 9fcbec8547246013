/*
 * Checks stored figures against fixed ranges and raises them without passing the upper limits. A
 * check stops at the first field out of range and returns a message with its name, value and
 * limit. MaxValue_ and RestCnt_ are not checked.
 */
#include "state/record_bounds.h"

#include <algorithm>

#include <fmt/format.h>

namespace record_bounds {
namespace {

template <class Value>
bool Within(Value value, Value high) {
  // A NaN fails both comparisons, so it counts as outside.
  return value >= 0 && value <= high;
}

template <class Value>
std::string Outside(const char* name, Value value, Value high) {
  return fmt::format("{} {} is not from 0 to {}", name, value, high);
}

}  // namespace

std::optional<std::string> OutOfBounds(const GamePlayInfoS& figures) {
  if (!Within(figures.Score_, kMaxAmount)) return Outside("Score_", figures.Score_, kMaxAmount);
  if (!Within(figures.Money_, kMaxAmount)) return Outside("Money_", figures.Money_, kMaxAmount);
  const struct {
    const char* name;
    std::int32_t count;
  } items[] = {{"ItemUse1_", figures.ItemUse1_},
               {"ItemUse2_", figures.ItemUse2_},
               {"ItemUse3_", figures.ItemUse3_},
               {"ItemUse4_", figures.ItemUse4_}};
  for (const auto& item : items) {
    if (!Within(item.count, kMaxItemCount)) return Outside(item.name, item.count, kMaxItemCount);
  }
  return std::nullopt;
}

std::optional<std::string> OutOfBounds(std::span<const GameRankInfo> rows) {
  for (const GameRankInfo& row : rows) {
    if (!Within(row.Score, kMaxAmount)) return Outside("Score", row.Score, kMaxAmount);
  }
  return std::nullopt;
}

std::int32_t RaisedCount(std::int32_t count) {
  // The test comes before the addition, so the sum cannot overflow; a count already above the
  // limit is kept, not lowered.
  return count < kMaxItemCount ? count + 1 : std::max(count, kMaxItemCount);
}

double RaisedAmount(double amount, double gain) {
  // From 9007199254740990, a gain of 5 stops at 9007199254740992.
  return std::min(amount + gain, std::max(amount, kMaxAmount));
}

}  // namespace record_bounds
