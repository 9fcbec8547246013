/*
 * Checks an item against both the current game's allowance and the owned stock; unknown numbers
 * are refused.
 */
#include "play_screen/item_allowance.h"

#include "state/cls_data.h"

bool ItemAvailable(int item) {
  const GamePlayInfoS& game = ClsData::GamePlayCurr;
  const GamePlayInfoS& owned = ClsData::GamePlayTotal;
  switch (item) {
    case 1:
      return game.ItemUse1_ > 0 && owned.ItemUse1_ > 0;
    case 2:
      return game.ItemUse2_ > 0 && owned.ItemUse2_ > 0;
    case 3:
      // With 6 taps left item 3 is refused; with 5 the two counts decide.
      return game.RestCnt_ <= 5 && game.ItemUse3_ > 0 && owned.ItemUse3_ > 0;
    case 4:
      return game.ItemUse4_ > 0 && owned.ItemUse4_ > 0;
    default:
      return false;
  }
}
