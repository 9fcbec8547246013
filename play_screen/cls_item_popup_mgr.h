// The item popup: names and explains an item, puts the board into that item's
// state, and closes again when the item is used or cancelled.
#pragma once

#include <array>
#include <string>

#include "board/items.h"
#include "board/play_hooks.h"
#include "engine/component.h"
#include "engine/node.h"

class ClsItemPopupMgr : public engine::Component,
                        public engine::InstanceSlot<ClsItemPopupMgr>,
                        public ItemPopupHook {
 public:
  engine::Node* PanBonusPopUP = nullptr;
  engine::Node* BtnOK = nullptr;
  // Item 4's way to its reward: the menu's shop.
  engine::Node* BtnShopAtMenuClick = nullptr;
  std::array<std::string, kItems.size()> SPRItem;  // the item icons' pictures, item 1 first
  engine::Text* txtTitle = nullptr;
  engine::Text* txtDesc = nullptr;
  engine::Image* ItemIcon = nullptr;

  void Awake() override;

  void Bonus1OpenClick();
  void Bonus2OpenClick();
  void Bonus3OpenClick();
  void Bonus4OpenClick();
  // Uses item 3.
  void BonusOpenShakeOKClick();
  // Cancels: the board returns to play and the popup hides.
  void BonusPopUpCloseClick() override;

 private:
  void Open(int item, const char* failurePrefix);
};
