#include "board/items.h"

#include <stdexcept>
#include <string>

#include "board/board_model.h"

const Item* FindItem(int number) {
  if (number < 1 || number > static_cast<int>(kItems.size())) return nullptr;
  return &kItems[number - 1];
}

const Item& ItemNumber(int number) {
  const Item* item = FindItem(number);
  if (!item) throw std::out_of_range("no item " + std::to_string(number));
  return *item;
}

bool ItemAvailable(const Item& item) {
  const GamePlayInfoS& game = ClsData::GamePlayCurr;
  const GamePlayInfoS& owned = ClsData::GamePlayTotal;
  if (item.needsSpentTap && game.RestCnt_ >= board::kTapsMax) return false;
  return game.*item.count > 0 && owned.*item.count > 0;
}

void SpendItem(const Item& item) {
  ClsData::GamePlayCurr.*item.count -= 1;
  ClsData::GamePlayTotal.*item.count -= 1;
}
