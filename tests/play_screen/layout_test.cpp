// The play screen at every common phone size, in both languages: nothing
// overlaps, nothing leaves the screen, every text stays inside its box. Each
// run leaves one screenshot per size and language in layout-shots/ beside the
// test program (see the README). Between those sizes, at every width, each view
// still meets the touch and reading minimums.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "headless/canvas.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_obj.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "support/board_fixture.h"
#include "support/layout_boxes.h"
#include "support/touch_minimums.h"

namespace {

using layout::Box;
using layout::kSlack;
using layout::Overlap;
using layout::Screen;
using layout::ToBox;
using layout::Within;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The play screen in `language`, with long figures shown and every item owned.
class CraftedPlayScreen : public PlayScreenTest {
 protected:
  using PlayScreenTest::PlayScreenTest;

  void Open(int language) {
    ClsData::PlaySetting.LangSelect = language;
    ClsData::PlaySetting.FirstGame = false;
    save_files::InitGamePlayTotal();  // items owned, so that every item popup opens
    OpenPlayScreen();
    ShowCraftedFigures();
  }

  // Tiles of every width of number, and records as large as a long game gives.
  void ShowCraftedFigures() {
    Board board = Quiet();
    const int values[] = {9, 10, 99, 100, 999, 1000, 99999};
    for (int k = 0; k < 7; ++k) board[k * 5] = values[k];
    SetBoard(board);
    ClsData::GamePlayCurr.Score_ = 123456789;
    ClsData::GamePlayCurr.MaxValue_ = 99999;
    ClsData::GamePlayTotal.Score_ = 987654321;
    ClsData::GamePlayTotal.Money_ = 99999999;
    ClsData::GamePlayCurr.RestCnt_ = 5;  // item 3 can open
    ClsPlayObj::instance->GamePlayScoreWrite();
    ClsItemText::instance->SetBonusText();
  }

  nlohmann::json Layout() const { return game.Dump()["layout"]; }
  Box BoxOf(const nlohmann::json& layout, const std::string& name) const {
    EXPECT_TRUE(layout.contains(name)) << name << " is not shown";
    return layout.contains(name) ? ToBox(layout[name]["box"]) : Box{};
  }
  Box ScreenBox() { return {0, 0, game.engine().screenWidth(), game.engine().screenHeight()}; }

  // Every shown button (tiles are buttons) is on the screen; every text's ink is in its box.
  void ExpectEverythingInside(const std::string& when) {
    const nlohmann::json layout = Layout();
    for (const auto& [name, entry] : layout.items()) {
      const Box box = ToBox(entry["box"]);
      if (StartsWith(name, "Btn") || StartsWith(name, "BaseCell")) {
        EXPECT_TRUE(Within(box, ScreenBox())) << name << " leaves the screen " << when;
      }
      if (entry.contains("ink")) {
        EXPECT_TRUE(Within(ToBox(entry["ink"]), box))
            << name << " \"" << game.Find<engine::Text>(name)->text << "\" leaves its box " << when;
      }
    }
  }

  engine::Rect ToRect(const engine::Node& node) {
    return node.ScreenRect({ScreenBox().w / 2, ScreenBox().h / 2});
  }

  // Everything shown under `node` lies inside `area`.
  void ExpectShownWithin(const engine::Node& node, const engine::Rect& area) {
    for (const auto& child : node.children()) {
      if (!child->activeSelf()) continue;
      const engine::Rect r = ToRect(*child);
      EXPECT_TRUE(Within({r.x, r.y, r.w, r.h}, {area.x, area.y, area.w, area.h}))
          << child->name() << " leaves its page";
      ExpectShownWithin(*child, area);
    }
  }

  // The ink of every shown, non-empty text under `node`.
  void CollectInks(const engine::Node& node, std::vector<std::pair<std::string, Box>>& inks) {
    for (const auto& child : node.children()) {
      if (!child->activeSelf()) continue;
      const auto* text = dynamic_cast<const engine::Text*>(child.get());
      if (text && !text->text.empty()) {
        const engine::Rect box = ToRect(*text);
        const engine::Rect ink = text->Layout(game.engine().textMeasure(), {box.w, box.h}).ink;
        inks.push_back({text->name(), {box.x + ink.x, box.y + ink.y, ink.w, ink.h}});
      }
      CollectInks(*child, inks);
    }
  }

  // Every shown control under `root` (the whole screen when empty) can be hit by a
  // thumb, apart from its neighbours, and every text is large enough to read; the
  // board's tiles are one grid of controls.
  void ExpectTouchMinimums(const std::string& when, const std::string& root = "") {
    SCOPED_TRACE(when);
    touch::ExpectMinimums(Layout(),
                          root.empty() ? game.engine().activeScreen()->root() : *game.Find(root),
                          ScreenBox().w, "BaseCell");
  }

  // The minimums under `node`, measured on its own objects: for a popup whose buttons
  // share their names with buttons outside it, which the layout holds instead.
  void ExpectOwnMinimums(const engine::Node& node) {
    const float dp = touch::DpPixels(ScreenBox().w);
    for (const auto& child : node.children()) {
      if (!child->activeSelf()) continue;
      const engine::Rect r = ToRect(*child);
      if (child->kind() == engine::NodeKind::kButton) {
        EXPECT_GE(std::min(r.w, r.h) + 1, 48 * dp) << child->name() << " is too small to tap";
      }
      if (const auto* text = dynamic_cast<const engine::Text*>(child.get());
          text && !text->text.empty()) {
        EXPECT_GE(text->Layout(game.engine().textMeasure(), {r.w, r.h}).fontSize + 0.5f, 12 * dp)
            << "the text of " << child->name();
      }
      ExpectOwnMinimums(*child);
    }
  }

  // The popup is wholly on the screen, its controls and texts meet the minimums (what
  // lies behind it is out of reach), and a tap on its close button's centre closes it.
  void ExpectClosablePopup(const std::string& popup, const std::string& close) {
    ExpectTouchMinimums("with " + popup + " open", popup);
    const nlohmann::json layout = Layout();
    const Box panel = BoxOf(layout, popup);
    const Box button = BoxOf(layout, close);
    EXPECT_TRUE(Within(panel, ScreenBox())) << popup;
    EXPECT_TRUE(Within(button, ScreenBox())) << close;
    ExpectEverythingInside("with " + popup + " open");
    game.engine().TapAt({button.x + button.w / 2, button.y + button.h / 2});
    EXPECT_FALSE(game.IsShown(popup)) << close << " cannot be reached";
  }
};

class PlayLayout : public CraftedPlayScreen, public ::testing::WithParamInterface<Screen> {
 protected:
  PlayLayout()
      : CraftedPlayScreen(static_cast<float>(GetParam().width),
                          static_cast<float>(GetParam().height), headless::PngScreenshots()) {}

  void SetUp() override { Open(GetParam().language); }
};

TEST_P(PlayLayout, TheTopBarTheRowsAndTheBoardStandApartInsideTheScreen) {
  const nlohmann::json layout = Layout();
  const std::vector<std::string> bar = {"ImgTL", "ImgTM", "ImgTR"};
  const std::vector<std::string> rowBelow = {"BtnGoTomenuClick", "BtnHelpClick", "PanRescue",
                                             "BtnShowPanRestartClick", "BtnUndo"};
  for (std::size_t i = 0; i < bar.size(); ++i) {
    const Box a = BoxOf(layout, bar[i]);
    EXPECT_TRUE(Within(a, ScreenBox())) << bar[i];
    for (std::size_t j = i + 1; j < bar.size(); ++j) {
      EXPECT_FALSE(Overlap(a, BoxOf(layout, bar[j]))) << bar[i] << " and " << bar[j];
    }
    for (const std::string& below : rowBelow) {
      EXPECT_FALSE(Overlap(a, BoxOf(layout, below))) << bar[i] << " and " << below;
    }
  }
  const Box board = BoxOf(layout, "ImgBoardBack");
  const Box above = BoxOf(layout, "PanRestCnt");
  const Box items = BoxOf(layout, "PanItems");
  EXPECT_TRUE(Within(board, ScreenBox()));
  EXPECT_TRUE(Within(items, ScreenBox()));
  EXPECT_LE(BoxOf(layout, "PanControls").bottom(), above.y + kSlack);
  // Free height goes as much above the board as below it.
  const float gapAbove = board.y - above.bottom();
  const float gapBelow = items.y - board.bottom();
  EXPECT_GE(gapAbove, 0);
  EXPECT_NEAR(gapAbove, gapBelow, 2);
  ExpectEverythingInside("on the board");
  ExpectTouchMinimums("on the board");
  // Fixed labels follow the language setting.
  const nlohmann::json texts = game.Dump()["texts"];
  const bool korean = GetParam().language == 1;
  EXPECT_EQ(texts["txtScoreLabel"], korean ? "점수" : "SCORE");
  EXPECT_EQ(texts["BtnUndoLabel"], korean ? "무르기" : "UNDO");
  std::filesystem::create_directories("layout-shots");
  game.Screenshot("layout-shots/" + layout::Name(GetParam()) + ".png");
}

TEST_P(PlayLayout, EveryPopupLiesInsideAndClosesFromItsButton) {
  for (const char* item :
       {"BtnBonus1OpenClick", "BtnBonus2OpenClick", "BtnBonus3OpenClick", "BtnBonus4OpenClick"}) {
    ASSERT_TRUE(game.Tap(item)) << item;
    ASSERT_TRUE(game.IsShown("PanBonusPopUP")) << item;
    // Items 1 and 2 are used on a tile: the popup leaves the board free, a thumb's
    // gap away.
    const nlohmann::json layout = Layout();
    const layout::Box popup = BoxOf(layout, "PanBonusPopUP");
    const layout::Box board = BoxOf(layout, "ImgBoardBack");
    EXPECT_GE(
        touch::Gap({popup.x, popup.y, popup.w, popup.h}, {board.x, board.y, board.w, board.h}) + 1,
        8 * touch::DpPixels(ScreenBox().w))
        << item;
    ExpectClosablePopup("PanBonusPopUP", "BtnBonusPopUpCloseClick");
  }
  ClsPlayObj::instance->ShowPanRestart();
  ExpectClosablePopup("PanRestartPopUP", "BtnHidePanRestartClick");
  for (int page = 1; page <= 3; ++page) {
    ClsPlayObj::instance->ShowPanHelp();
    ASSERT_TRUE(game.Tap("BtnHelp" + std::to_string(page) + "Click"));
    game.RunFor(1);  // the animal figures' start blink is over
    const engine::Node& shown = *game.Find("ImgHelp" + std::to_string(page));
    ExpectShownWithin(shown, ToRect(shown));
    ExpectClosablePopup("PanHelp", "BtnHideHelpClick");
  }
  ClsPlayObj::instance->ShowPopupGameOver(123456789, 99999);
  const nlohmann::json layout = Layout();
  const Box popup = BoxOf(layout, "ImgGameOverBox");
  EXPECT_TRUE(Within(popup, ScreenBox()));
  // Both buttons' names are also used outside the popup: find the popup's own.
  engine::Node* panel = game.Find("PanGameOverPopUP");
  for (const char* button : {"BtnGameRestartClick", "BtnGoTomenuClick"}) {
    const engine::Rect r = ToRect(*panel->Find(button));
    EXPECT_TRUE(Within({r.x, r.y, r.w, r.h}, popup)) << button;
  }
  ExpectEverythingInside("with the game over");
  ExpectOwnMinimums(*panel);
  ClsPlayObj::instance->HidePopupGameOver();
  // A refused undo says why in a toast over the board.
  ClsData::GamePlayTotal.Money_ = 0;
  ASSERT_TRUE(game.Tap("BtnUndo"));
  ASSERT_TRUE(game.IsShown("PanToast"));
  ExpectEverythingInside("with a toast");
  ExpectTouchMinimums("with a toast");
  // The game-over popup's texts, the new-best mark among them, do not run into one another.
  ClsData::GamePlayTotal.Score_ = 0;
  ClsPlayObj::instance->ShowPopupGameOver(123456789, 99999);
  std::vector<std::pair<std::string, Box>> inks;
  CollectInks(*panel, inks);
  for (std::size_t i = 0; i < inks.size(); ++i) {
    for (std::size_t j = i + 1; j < inks.size(); ++j) {
      EXPECT_FALSE(Overlap(inks[i].second, inks[j].second))
          << inks[i].first << " and " << inks[j].first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PlayLayout, ::testing::ValuesIn(layout::PhoneScreens()),
                         [](const auto& info) { return layout::Name(info.param); });

// A view of the play screen that a sweep of widths holds open.
struct SweptView {
  enum class Measured {
    kScreen,     // everything shown: the board stays within reach
    kShown,      // only the shown popup: its shade keeps the rest out of reach
    kOwnObjects  // the popup's own objects: its buttons share their names with the screen's
  };
  const char* name;
  std::vector<std::string> taps;  // what a player taps to open it
  const char* shown;              // what it shows, opened again should it close by itself
  Measured measured;
};

const std::vector<SweptView> kSweptViews = {
    {"Board", {}, nullptr, SweptView::Measured::kScreen},
    {"Item1", {"BtnBonus1OpenClick"}, "PanBonusPopUP", SweptView::Measured::kShown},
    {"Item2", {"BtnBonus2OpenClick"}, "PanBonusPopUP", SweptView::Measured::kShown},
    {"Item3", {"BtnBonus3OpenClick"}, "PanBonusPopUP", SweptView::Measured::kShown},
    {"Item4", {"BtnBonus4OpenClick"}, "PanBonusPopUP", SweptView::Measured::kShown},
    {"Restart", {"BtnShowPanRestartClick"}, "PanRestartPopUP", SweptView::Measured::kShown},
    {"Help1", {"BtnHelpClick", "BtnHelp1Click"}, "PanHelp", SweptView::Measured::kShown},
    {"Help2", {"BtnHelpClick", "BtnHelp2Click"}, "PanHelp", SweptView::Measured::kShown},
    {"Help3", {"BtnHelpClick", "BtnHelp3Click"}, "PanHelp", SweptView::Measured::kShown},
    {"GameOver", {}, "PanGameOverPopUP", SweptView::Measured::kOwnObjects},
    {"Toast", {"BtnUndo"}, "PanToast", SweptView::Measured::kScreen},
};

// Names the view in the test's listing.
void PrintTo(const SweptView& view, std::ostream* out) {
  *out << view.name;
}

class PlayMinimumsAtEveryWidth : public CraftedPlayScreen,
                                 public ::testing::WithParamInterface<std::tuple<SweptView, int>> {
 protected:
  const SweptView& View() const { return std::get<0>(GetParam()); }

  void ShowView() {
    if (View().measured == SweptView::Measured::kOwnObjects) {
      ClsPlayObj::instance->ShowPopupGameOver(123456789, 99999);
    }
    for (const std::string& tap : View().taps) ASSERT_TRUE(game.Tap(tap)) << tap;
    ASSERT_TRUE(!View().shown || game.IsShown(View().shown)) << View().shown;
  }

  void ExpectViewMinimums() {
    switch (View().measured) {
      case SweptView::Measured::kScreen:
        return ExpectTouchMinimums(View().name);
      case SweptView::Measured::kShown:
        return ExpectTouchMinimums(View().name, View().shown);
      case SweptView::Measured::kOwnObjects:
        return ExpectOwnMinimums(*game.Find(View().shown));
    }
  }

  // An item popup keeps a thumb's gap from the board it is used on.
  void ExpectAnItemPopupClearOfTheBoard() {
    if (std::string_view(View().name).rfind("Item", 0) != 0) return;
    const nlohmann::json layout = Layout();
    const Box popup = BoxOf(layout, "PanBonusPopUP");
    const Box board = BoxOf(layout, "ImgBoardBack");
    EXPECT_GE(
        touch::Gap({popup.x, popup.y, popup.w, popup.h}, {board.x, board.y, board.w, board.h}) + 1,
        8 * touch::DpPixels(ScreenBox().w));
  }
};

// The view is opened once and the screen then turned through the swept sizes, as a
// resized window lays it out; a scale raised for a thumb still keeps it on the screen.
TEST_P(PlayMinimumsAtEveryWidth, Hold) {
  Open(std::get<1>(GetParam()));
  ShowView();
  if (HasFatalFailure()) return;
  for (const auto& [width, height] : touch::SweptSizes()) {
    SCOPED_TRACE(std::to_string(static_cast<int>(width)) + " px wide");
    game.engine().SetScreenSize(width, height);
    game.RunFrames(1);
    if (View().shown && !game.IsShown(View().shown)) ShowView();  // a toast's time ran out
    if (HasFatalFailure()) return;
    ExpectViewMinimums();
    ExpectAnItemPopupClearOfTheBoard();
    ExpectEverythingInside(View().name);
    if (View().shown) {
      EXPECT_TRUE(Within(BoxOf(Layout(), View().shown), ScreenBox())) << View().shown;
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryView, PlayMinimumsAtEveryWidth,
                         ::testing::Combine(::testing::ValuesIn(kSweptViews),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Korean" : "English");
                         });

}  // namespace
