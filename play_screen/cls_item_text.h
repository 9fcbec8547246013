// The item counts, taps left, gems, status line and player texts of the play
// screen (Kind 2) and of the menu (any other Kind). Every operation rewrites
// from the state record; the texts hold no state.
#pragma once

#include <array>

#include "board/items.h"
#include "board/play_hooks.h"
#include "engine/component.h"
#include "engine/node.h"
#include "state/language_switch.h"

class ClsItemText : public engine::Component,
                    public engine::InstanceSlot<ClsItemText>,
                    public ItemTextsHook,
                    public LanguageListener {
 public:
  static constexpr int kPlayScreen = 2;

  int Kind = 0;
  engine::Text* txtBonus1 = nullptr;
  engine::Text* txtBonus2 = nullptr;
  engine::Text* txtBonus3 = nullptr;
  engine::Text* txtBonus4 = nullptr;
  engine::Text* txtRestCnt = nullptr;
  engine::Text* txtPlayMoney = nullptr;
  engine::Text* txtPlayMsg = nullptr;
  engine::Text* userid = nullptr;
  engine::Text* msg = nullptr;

  void Awake() override;

  // Rewrites everything this screen shows.
  void SetBonusText() override;
  void SetBonusText1Sub() { WriteItemCount(ItemNumber(1)); }
  void SetBonusText2Sub() { WriteItemCount(ItemNumber(2)); }
  void SetBonusText3Sub() { WriteItemCount(ItemNumber(3)); }
  void SetBonusText4Sub() { WriteItemCount(ItemNumber(4)); }
  // The matching Sub, then the totals file is written.
  void SetBonusText1() { StoreItemCount(1); }
  void SetBonusText2() override { StoreItemCount(2); }
  void SetBonusText3() { StoreItemCount(3); }
  void SetBonusText4() { StoreItemCount(4); }
  // Item `number`'s count rewritten and the totals file written: what a grant or
  // a use of the item shows.
  void StoreItemCount(int number);
  void SetPlayMoneyText() override;
  void SetRestCntText() override;
  // The status line: the board engine's state message, in Korean when Korean is chosen.
  void SetPlayMsgText() override;
  // The player id and status line, in Korean forms when Korean is chosen (the
  // state record keeps its own texts).
  void SetUseridText();
  void OnLanguageChanged() override;

 private:
  // Draws the play screen's item buttons faint while they cannot open.
  void DimUnavailableItems();
  // The item's count: the game's uses left on the play screen, else the stock.
  void WriteItemCount(const Item& item);

  std::array<engine::Node*, kItems.size()> itemButtons_{};
};
