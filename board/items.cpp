/*
 * Looks items up by their number, counted from 1: FindItem answers null outside the range,
 * ItemNumber throws.
 */
#include "board/items.h"

#include <stdexcept>
#include <string>

const Item* FindItem(int number) {
  if (number < 1 || number > static_cast<int>(kItems.size())) return nullptr;
  return &kItems[number - 1];
}

const Item& ItemNumber(int number) {
  const Item* item = FindItem(number);
  if (!item) throw std::out_of_range("no item " + std::to_string(number));
  return *item;
}
