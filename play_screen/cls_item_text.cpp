#include "play_screen/cls_item_text.h"

#include <string>

#include "engine/widgets.h"
#include "play_screen/item_allowance.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/number_format.h"
#include "state/save_files.h"

namespace {

int ItemCount(const GamePlayInfoS& figures, int item) {
  switch (item) {
    case 1:
      return figures.ItemUse1_;
    case 2:
      return figures.ItemUse2_;
    case 3:
      return figures.ItemUse3_;
    default:
      return figures.ItemUse4_;
  }
}

}  // namespace

void ClsItemText::Awake() {
  if (!ClaimInstance()) return;
  Serve();
  Kind = props().value("Kind", 0);
  txtBonus1 = FindObject<engine::Text>("txtBonus1");
  txtBonus2 = FindObject<engine::Text>("txtBonus2");
  txtBonus3 = FindObject<engine::Text>("txtBonus3");
  txtBonus4 = FindObject<engine::Text>("txtBonus4");
  txtRestCnt = FindObject<engine::Text>("txtRestCnt");
  txtPlayMoney = FindObject<engine::Text>("txtPlayMoney");
  txtPlayMsg = FindObject<engine::Text>("txtPlayMsg");
  userid = FindObject<engine::Text>("userid");
  msg = FindObject<engine::Text>("msg");
  if (Kind != kPlayScreen) return;
  for (int item = 1; item <= 4; ++item) {
    itemButtons_[item - 1] = FindObject("BtnBonus" + std::to_string(item) + "OpenClick");
  }
}

void ClsItemText::DimUnavailableItems() {
  // Faint enough to read as off, clear enough to show what the item is.
  constexpr float kDimmed = 0.4f;
  for (int item = 1; item <= 4; ++item) {
    if (engine::Node* button = itemButtons_[item - 1]) {
      button->SetOpacity(ItemAvailable(item) ? 1 : kDimmed);
    }
  }
}

void ClsItemText::SetBonusText() {
  SetBonusText1Sub();
  SetBonusText2Sub();
  SetBonusText3Sub();
  SetBonusText4Sub();
  if (Kind != kPlayScreen) return;
  restCnt_.ShowCount(txtRestCnt, ClsData::GamePlayCurr.RestCnt_, "남은횟수:");
  SetPlayMoneyText();
  engine::Write(txtPlayMsg, ClsData::G_PlayMsg);
  DimUnavailableItems();
}

void ClsItemText::WriteItemCount(engine::Text* text, int item) {
  const GamePlayInfoS& figures =
      Kind == kPlayScreen ? ClsData::GamePlayCurr : ClsData::GamePlayTotal;
  itemCounts_[item - 1].ShowCount(text, ItemCount(figures, item));
}

void ClsItemText::SetBonusText1Sub() {
  WriteItemCount(txtBonus1, 1);
}
void ClsItemText::SetBonusText2Sub() {
  WriteItemCount(txtBonus2, 2);
}
void ClsItemText::SetBonusText3Sub() {
  WriteItemCount(txtBonus3, 3);
}
void ClsItemText::SetBonusText4Sub() {
  WriteItemCount(txtBonus4, 4);
}

void ClsItemText::SetBonusText1() {
  SetBonusText1Sub();
  ClsGameCom::FileGamePlayTotalSave();
}

void ClsItemText::SetBonusText2() {
  SetBonusText2Sub();
  ClsGameCom::FileGamePlayTotalSave();
}

void ClsItemText::SetBonusText3() {
  SetBonusText3Sub();
  ClsGameCom::FileGamePlayTotalSave();
}

void ClsItemText::SetBonusText4() {
  SetBonusText4Sub();
  ClsGameCom::FileGamePlayTotalSave();
}

void ClsItemText::SetPlayMoneyText() {
  money_.Show(txtPlayMoney, ClsData::GamePlayTotal.Money_);
}

void ClsItemText::SetUseridText() {
  engine::Write(userid, "id=" + ClsData::G_UserID);
  engine::Write(msg, "msg=" + ClsData::G_msg);
}
