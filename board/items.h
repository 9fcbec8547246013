// The four items of a game, each described once: the field that counts it (the
// game's allowance in GamePlayCurr, the stock in GamePlayTotal), the board's
// state while its popup is open, its popup's language rows and buttons, when
// its button opens, and what its reward button grants. Every handler that
// differs by item reads its row here.
#pragma once

#include <array>
#include <cstdint>

#include "board/board_model.h"
#include "board/board_types.h"
#include "state/cls_data.h"

struct Item {
  int number;                          // 1 to 4, as the screens' objects and handlers name it
  std::int32_t GamePlayInfoS::*count;  // its allowance and stock
  PlayState state;                     // while its popup is open
  int titleRow;                        // its popup's title in the language table
  int textRow;                         // its popup's instructions
  bool confirmed;                      // used by its popup's OK button, not by a tap on a tile
  bool needsSpentTap;                  // opens only while a tap is spent: it gives one back
  bool shopLink;                       // its popup leads to the menu's shop
  double rewardGems;                   // its reward: these gems, or one more item when 0
};

inline constexpr std::array<Item, 4> kItems{{
    {1, &GamePlayInfoS::ItemUse1_, PlayState::Bonus1, 3, 7, false, false, false, 0},
    {2, &GamePlayInfoS::ItemUse2_, PlayState::Bonus2, 4, 8, false, false, false, 0},
    {3, &GamePlayInfoS::ItemUse3_, PlayState::Bonus3, 5, 9, true, true, false, 0},
    {4, &GamePlayInfoS::ItemUse4_, PlayState::Bonus4, 6, 10, false, false, true, 100},
}};

// Item `number`; none unless it is 1 to 4.
const Item* FindItem(int number);
// Item `number`; std::out_of_range unless it is 1 to 4.
const Item& ItemNumber(int number);

// Whether the item's button opens its popup now: the game allows a use, the
// stock holds one, and a tap is spent if the item gives one back.
inline bool ItemAvailable(const Item& item) {
  const GamePlayInfoS& game = ClsData::GamePlayCurr;
  if (item.needsSpentTap && game.RestCnt_ >= board::kTapsMax) return false;
  return game.*item.count > 0 && ClsData::GamePlayTotal.*item.count > 0;
}

// One use of the item: one less allowed in this game and one less owned.
inline void SpendItem(const Item& item) {
  ClsData::GamePlayCurr.*item.count -= 1;
  ClsData::GamePlayTotal.*item.count -= 1;
}
