/*
 * Fills one shared popup for whichever item is opened and moves the board into that item's state
 * through ClsPlay::instance. The open handlers pass an item number to Open, which reads that
 * item's entry and the language table. Confirming hands over to ClsPlay and leaves the panel as it
 * is; cancelling returns the board to IsPlay and hides the panel. Awake has to find the nodes
 * first, since Open writes to them.
 */
#include "play_screen/cls_item_popup_mgr.h"

#include "board/cls_play.h"
#include "board/items.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

const std::string& LangRow(int row) {
  static const std::string kMissing;
  const auto& table = ClsData::G_Lang_S;
  // A row past the end gives an empty text; the string is static so that the returned reference
  // stays valid.
  return row < static_cast<int>(table.size()) ? table[row] : kMissing;
}

}  // namespace

void ClsItemPopupMgr::Awake() {
  if (!ClaimInstance()) return;
  Serve();
  PanBonusPopUP = FindObject("PanBonusPopUP");
  BtnOK = FindObject("BtnOK");
  BtnShopAtMenuClick = FindObject("BtnShopAtMenuClick");
  txtTitle = FindObject<engine::Text>("txtTitle");
  txtDesc = FindObject<engine::Text>("txtDesc");
  ItemIcon = FindObject<engine::Image>("ItemIcon");
  const auto icons = props().value("SPRItem", nlohmann::json::array());
  // A short list leaves the later pictures empty, and surplus entries are ignored.
  for (std::size_t i = 0; i < SPRItem.size() && i < icons.size(); ++i) {
    SPRItem[i] = icons[i].get<std::string>();
  }
}

void ClsItemPopupMgr::Bonus1OpenClick() {
  Open(1, "ClsItemPopupMgr::BonusOpenShakeClick Error=");
}

void ClsItemPopupMgr::Bonus2OpenClick() {
  Open(2, "ClsItemPopupMgr::BonusOpenUpClick Error=");
}

void ClsItemPopupMgr::Bonus3OpenClick() {
  LogMgr::ShowLog("ClsItemPopupMgr::BonusOpenDownClick Start", true, 3);
  Open(3, "ClsItemPopupMgr::BonusOpenDownClick Error=");
}

void ClsItemPopupMgr::Bonus4OpenClick() {
  Open(4, "ClsItemPopupMgr::BonusOpenExchClick Error=");
}

void ClsItemPopupMgr::Open(int item, const char* failurePrefix) {
  CatchAll(failurePrefix, [&] {
    const Item& page = ItemNumber(item);
    // Items count from 1 and the array from 0, so item 3 takes SPRItem[2].
    ItemIcon->picture = SPRItem[item - 1];
    BtnOK->SetActive(page.confirmed);
    if (BtnShopAtMenuClick) BtnShopAtMenuClick->SetActive(page.shopLink);
    txtTitle->text = LangRow(page.titleRow);
    txtDesc->text = LangRow(page.textRow);
    // Set after the texts, so an exception thrown above leaves the board's state unchanged.
    if (auto* play = ClsPlay::instance) play->PlayState_ = page.state;
    PanBonusPopUP->SetActive(true);
  });
}

void ClsItemPopupMgr::BonusOpenShakeOKClick() {
  CatchAll("ClsItemPopupMgr::BonusOpenShakeClick Error=", [&] {
    if (auto* play = ClsPlay::instance) play->BonusOKClick();
  });
}

void ClsItemPopupMgr::BonusPopUpCloseClick() {
  // Done ahead of the hiding, so the board is back in play even if the panel cannot be hidden.
  if (auto* play = ClsPlay::instance) play->PlayState_ = PlayState::IsPlay;
  CatchAll("ClsItemPopupMgr::BonusOpenShakeClick Error=", [&] { PanBonusPopUP->SetActive(false); });
}
