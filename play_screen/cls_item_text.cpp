/*
 * Copies figures and messages from the ClsData record into whatever texts the current screen has.
 * Awake reads Kind and finds the texts; after that Kind decides which record the item counts come
 * from and whether the play-screen parts are refreshed at all. SetBonusText redraws the figures
 * and the play message, while OnLanguageChanged redraws only the worded texts. Callers change the
 * record first and then call in here.
 */
#include "play_screen/cls_item_text.h"

#include <algorithm>
#include <string>

#include "board/items.h"
#include "engine/widgets.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/number_format.h"
#include "state/save_files.h"

namespace {

// Each item's count text, item 1 first: a new item's text field goes here too.
constexpr std::array<engine::Text * ClsItemText::*, kItems.size()> kCountTexts{
    &ClsItemText::txtBonus1, &ClsItemText::txtBonus2, &ClsItemText::txtBonus3,
    &ClsItemText::txtBonus4};
// An initializer shorter than kItems is filled up with null member pointers, so an item added
// without its text field stops the build here.
static_assert(std::none_of(kCountTexts.begin(), kCountTexts.end(),
                           [](auto text) { return text == nullptr; }),
              "every item has its count text");

struct Wording {
  std::string_view english;
  std::string_view korean;
};

// The words of the id and status texts, longest first where one holds another.
constexpr Wording kStatusWords[] = {
    {"Report MaxValue_ Success", " 최고 숫자 기록 성공"},
    {"Report MaxValue_ Fail", " 최고 숫자 기록 실패"},
    {"ReportScore Success", " 점수 기록 성공"},
    {"ReportScore Fail", " 점수 기록 실패"},
    {"authenticated=True", "로그인=예"},
    {"authenticated=False", "로그인=아니요"},
    {"Not UserID", "로그인 안 됨"},
};

// The board engine's state messages as the play screen's status line shows them
// in Korean; the state record keeps the engine's own words.
constexpr Wording kPlayMessages[] = {
    {"Moving", "이동 중"},
    {"Click Cell", "타일을 누르세요"},
};

// The result may point into `message`, so it must be used while that string lives. Only a whole
// message matches: "Moving" becomes "이동 중", and a message that merely contains it stays as it is.
std::string_view ShownPlayMessage(const std::string& message) {
  if (ClsData::PlaySetting.LangSelect != 1) return message;
  for (const Wording& word : kPlayMessages) {
    if (message == word.english) return word.korean;
  }
  return message;
}

// Works on its own copy, so the record keeps its English words.
std::string KoreanStatus(std::string text) {
  for (const Wording& word : kStatusWords) {
    // The search goes on behind the inserted Korean words, so replaced text is not scanned again.
    for (auto at = text.find(word.english); at != std::string::npos;
         at = text.find(word.english, at + word.korean.size())) {
      text.replace(at, word.english.size(), word.korean);
    }
  }
  return text;
}

}  // namespace

void ClsItemText::Awake() {
  if (!ClaimInstance()) return;
  Serve();
  Kind = props().value("Kind", 0);
  for (const Item& item : kItems) {
    // Item 1 looks for "txtBonus1" and lands in slot 0 of the table.
    this->*kCountTexts[item.number - 1] =
        FindObject<engine::Text>("txtBonus" + std::to_string(item.number));
  }
  txtRestCnt = FindObject<engine::Text>("txtRestCnt");
  txtPlayMoney = FindObject<engine::Text>("txtPlayMoney");
  txtPlayMsg = FindObject<engine::Text>("txtPlayMsg");
  userid = FindObject<engine::Text>("userid");
  msg = FindObject<engine::Text>("msg");
  // On other screens the button slots stay null.
  if (Kind != kPlayScreen) return;
  for (const Item& item : kItems) {
    itemButtons_[item.number - 1] =
        FindObject("BtnBonus" + std::to_string(item.number) + "OpenClick");
  }
}

void ClsItemText::DimUnavailableItems() {
  // Faint enough to read as off, clear enough to show what the item is.
  constexpr float kDimmed = 0.4f;
  for (const Item& item : kItems) {
    if (engine::Node* button = itemButtons_[item.number - 1]) {
      // Written both ways, so a button brightens again once its item can be used. Only the look
      // changes; the refusal of a press is made in ClsPlayClick.
      button->SetOpacity(ItemAvailable(item) ? 1 : kDimmed);
    }
  }
}

void ClsItemText::SetBonusText() {
  for (const Item& item : kItems) WriteItemCount(item);
  if (Kind != kPlayScreen) return;
  SetRestCntText();
  SetPlayMoneyText();
  SetPlayMsgText();
}

void ClsItemText::SetRestCntText() {
  if (Kind != kPlayScreen) return;
  ShowCount(txtRestCnt, ClsData::GamePlayCurr.RestCnt_, "남은횟수:");
  // Redone together with the taps left, so the buttons follow the figure just written.
  // WriteItemCount by itself does not touch them.
  DimUnavailableItems();
}

void ClsItemText::SetPlayMsgText() {
  if (txtPlayMsg) txtPlayMsg->text = ShownPlayMessage(ClsData::G_PlayMsg);
}

void ClsItemText::OnLanguageChanged() {
  SetUseridText();
  if (Kind == kPlayScreen) SetPlayMsgText();
}

void ClsItemText::WriteItemCount(const Item& item) {
  const GamePlayInfoS& figures =
      Kind == kPlayScreen ? ClsData::GamePlayCurr : ClsData::GamePlayTotal;
  // One member pointer reads the same field from either record.
  ShowCount(this->*kCountTexts[item.number - 1], figures.*item.count);
}

// Neither adds nor takes an item: the count must already be changed when this is called, or the
// old figure is shown and saved.
void ClsItemText::StoreItemCount(int number) {
  WriteItemCount(ItemNumber(number));
  ClsGameCom::FileGamePlayTotalSave();
}

void ClsItemText::SetPlayMoneyText() {
  ShowNumber(txtPlayMoney, ClsData::GamePlayTotal.Money_);
}

// With Korean chosen, a G_msg of "ReportScore Success" shows as "상태= 점수 기록 성공"; otherwise it shows
// as "msg=ReportScore Success".
void ClsItemText::SetUseridText() {
  if (ClsData::PlaySetting.LangSelect == 1) {
    engine::Write(userid, "아이디=" + KoreanStatus(ClsData::G_UserID));
    engine::Write(msg, "상태=" + KoreanStatus(ClsData::G_msg));
    return;
  }
  engine::Write(userid, "id=" + ClsData::G_UserID);
  engine::Write(msg, "msg=" + ClsData::G_msg);
}
