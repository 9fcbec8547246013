// The menu at every phone size of the play screen's size table, in both
// languages: nothing leaves the screen, nothing overlaps, every text fits its box,
// and every control and text of what is shown is large enough for a thumb and an eye.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_components.h"
#include "headless/harness.h"
#include "menu/cls_play_menu.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/save_files.h"
#include "support/touch_minimums.h"

namespace {

struct Box {
  float x, y, w, h;
};

// A little slack for rounding.
constexpr float kSlack = 1;

bool Inside(const Box& inner, const Box& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Overlap(const Box& a, const Box& b) {
  return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
         b.y + kSlack < a.y + a.h;
}

Box BoxOf(const nlohmann::json& entry, const char* key = "box") {
  const auto& b = entry.at(key);
  return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// The menu's own blocks, as a player sees them with no popup open.
const std::vector<std::string> kMenuBlocks = {
    "ImgTLRecordBack",         "ImgTMRecordBack",           "ImgTRRecordBack",  "txtMenuTitle",
    "ImgTopNumberTile",        "txtTopNumber2Label",        "txtItemsLabel",    "ImgItemsBack",
    "BtnPlayStartClick",       "BtnSettingClick",           "BtnRankingClick",  "BtnShopPopupClick",
    "BtnSaveToCloudPopupShow", "BtnLoadFromCloudPopupShow", "BtnQuitPopupClick"};

struct View {
  const char* popup;  // nullptr: the menu itself
  const char* open;   // the button that opens it
};

const std::vector<View> kViews = {{nullptr, nullptr},
                                  {"PopUPSetting", "BtnSettingClick"},
                                  {"PopUPRanking", "BtnRankingClick"},
                                  {"PopUPShop", "BtnShopPopupClick"},
                                  {"PanGameQuitPopUP", "BtnQuitPopupClick"},
                                  {"PopUpCloud", "BtnSaveToCloudPopupShow"},
                                  {"PopUpCloud", "BtnLoadFromCloudPopupShow"}};

// Stores long records for the menu to load: a best score of eight digits, a gem count of
// seven and a ranking row with every value and the date.
void StoreLongRecords() {
  save_files::SetSaveDirectory();
  ClsData::GameRankCurr.fill(GameRankInfo());
  ClsData::GameRankCurr[0] = GameRankInfo(0, 12345678, 15, true, {2026, 12, 31, 23, 59, 0});
  save_files::FileRankSave();
  ClsData::GamePlayTotal.Money_ = 1234567;
  save_files::FileGamePlayTotalSave();
}

class MenuLayout : public ::testing::TestWithParam<const char*> {
 protected:
  MenuLayout() {
    int w = 0;
    int h = 0;
    EXPECT_EQ(std::sscanf(GetParam(), "%dx%d", &w, &h), 2);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
  }

  // A harness on a screen of the test's size.
  headless::HarnessOptions Options() const {
    headless::HarnessOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
  }

  // The blocks of `view`: the menu's, or the popup's own objects and reward buttons.
  static std::vector<std::string> Blocks(const headless::HeadlessHarness& game, const View& view) {
    if (!view.popup) return kMenuBlocks;
    // The reward buttons stand for their container; hidden objects do not count.
    const std::string dim = std::string(view.popup) + "Dim";
    const std::string box = std::string(view.popup) + "Box";
    std::vector<std::string> blocks;
    for (const auto& child : game.Find(view.popup)->children()) {
      const std::string& name = child->name();
      if (!child->activeSelf()) continue;
      if (name == "PanADItems") {
        for (const auto& entry : child->children()) blocks.push_back(entry->name());
      } else if (name != dim && name != box) {
        blocks.push_back(name);
      }
    }
    return blocks;
  }

  static void Check(const nlohmann::json& layout, const std::vector<std::string>& blocks,
                    const Box& frame) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_TRUE(layout.contains(blocks[i])) << blocks[i] << " is not shown";
      const Box a = BoxOf(layout[blocks[i]]);
      EXPECT_TRUE(Inside(a, frame)) << blocks[i] << " leaves its frame";
      for (std::size_t j = i + 1; j < blocks.size(); ++j) {
        EXPECT_FALSE(Overlap(a, BoxOf(layout[blocks[j]]))) << blocks[i] << " and " << blocks[j];
      }
    }
    for (const auto& [name, entry] : layout.items()) {
      if (entry.contains("ink")) {
        EXPECT_TRUE(Inside(BoxOf(entry, "ink"), BoxOf(entry))) << "the text of " << name;
      }
    }
  }

  float width = 0;
  float height = 0;
};

TEST_P(MenuLayout, NothingLeavesTheScreenOrOverlapsEveryTextFitsAndEveryControlIsLargeEnough) {
  for (const int lang : {0, 1}) {
    for (const View& view : kViews) {
      SCOPED_TRACE(std::string(lang ? "Korean, " : "English, ") + (view.open ? view.open : "menu"));
      ClsData::PlaySetting.LangSelect = lang;
      headless::HeadlessHarness game(RegisterGameComponents, Options());
      StoreLongRecords();
      game.LoadScreen("GameMenu");
      if (view.open) {
        ASSERT_TRUE(game.Tap(view.open));
      }
      const nlohmann::json layout = game.Dump()["layout"];
      const Box screen{0, 0, width, height};
      const Box frame = view.popup ? BoxOf(layout[std::string(view.popup) + "Box"]) : screen;
      EXPECT_TRUE(Inside(frame, screen)) << "the popup leaves the screen";
      Check(layout, Blocks(game, view), frame);
      // An open popup's dim backdrop keeps taps from the menu behind it.
      const engine::Node* shown =
          view.popup ? game.Find(view.popup) : &game.engine().activeScreen()->root();
      touch::ExpectMinimums(layout, *shown, width);
    }
  }
  ClsData::PlaySetting.LangSelect = 0;
}

TEST_P(MenuLayout, ALongGemCountKeepsClearOfTheGemIcon) {
  headless::HeadlessHarness game(RegisterGameComponents, Options());
  game.LoadScreen("GameMenu");
  ClsData::GamePlayTotal.Money_ = 123456;
  ClsPlayMenu::instance->SetTxtDia();
  const nlohmann::json layout = game.Dump()["layout"];
  const Box digits = BoxOf(layout["TxtDia"], "ink");
  const Box icon = BoxOf(layout["ImgTRRecordIcon"]);
  EXPECT_GE(digits.x, icon.x + icon.w) << "the count runs under the icon";
}

TEST_P(MenuLayout, TheBottomButtonsFillTheWidthBetweenEqualMargins) {
  headless::HeadlessHarness game(RegisterGameComponents, Options());
  game.LoadScreen("GameMenu");
  const nlohmann::json layout = game.Dump()["layout"];
  // Each row runs from the left margin to the right one, and the margins match.
  for (const auto& [first, last] : {std::pair{"BtnSettingClick", "BtnShopPopupClick"},
                                    std::pair{"BtnSaveToCloudPopupShow", "BtnQuitPopupClick"}}) {
    const Box left = BoxOf(layout[first]);
    const Box right = BoxOf(layout[last]);
    const float rightMargin = width - (right.x + right.w);
    EXPECT_NEAR(left.x, rightMargin, kSlack) << first << " to " << last;
    EXPECT_LT(left.x, 0.05f * width) << first << " to " << last;
  }
}

// The band that tells of an unreadable save file or of progress that cannot be saved
// stays readable: its text keeps 12 sp, inside the band, in both languages, with a reason
// longer than the part of it the band shows.
TEST_P(MenuLayout, TheNoticeBandIsReadable) {
  const std::string keptName =
      std::string(save_files::kGamePlayTotalFile) + ".unreadable-20260105090000";
  const std::string reason =
      "cannot create directory '/data/user/0/app.kovra.game/files/Data': No space left on "
      "device (the card holds 0 bytes free of 31,914,983,424 bytes; the folder was not made, "
      "and the game will try again when it next saves)";
  for (const int lang : {0, 1}) {
    ClsData::PlaySetting.LangSelect = lang;
    for (const std::string& notice :
         {ClsGameCom::UnreadableFileNotice(keptName), ClsGameCom::SaveFailureNotice(reason)}) {
      SCOPED_TRACE(notice);
      headless::HeadlessHarness game(RegisterGameComponents, Options());
      game.LoadScreen("GameMenu");
      game.engine().ShowNotice(notice);
      const nlohmann::json layout = game.Dump()["layout"];
      const Box band = BoxOf(layout["PanNotice"]);
      EXPECT_TRUE(Inside(band, {0, 0, width, height}));
      EXPECT_TRUE(Inside(BoxOf(layout["TxtNotice"], "ink"), band)) << "the text leaves its band";
      touch::ExpectMinimums(layout, *game.Find("PanNotice"), width);
    }
  }
  ClsData::PlaySetting.LangSelect = 0;
}

class MenuMinimumsAtEveryWidth : public ::testing::TestWithParam<View> {};

// Each view is opened once, and the screen then turned through the swept sizes, as a
// resized window lays it out (a resize lays a screen out as a fresh start would).
TEST_P(MenuMinimumsAtEveryWidth, HoldInBothLanguages) {
  const View& view = GetParam();
  for (const int lang : {0, 1}) {
    ClsData::PlaySetting.LangSelect = lang;
    headless::HeadlessHarness game(RegisterGameComponents);
    StoreLongRecords();
    game.LoadScreen("GameMenu");
    if (view.open) {
      ASSERT_TRUE(game.Tap(view.open));
    }
    const engine::Node* shown =
        view.popup ? game.Find(view.popup) : &game.engine().activeScreen()->root();
    for (const auto& [width, height] : touch::SweptSizes()) {
      SCOPED_TRACE(std::string(lang ? "Korean, " : "English, ") +
                   std::to_string(static_cast<int>(width)));
      game.engine().SetScreenSize(width, height);
      game.RunFrames(1);
      touch::ExpectMinimums(game.Dump()["layout"], *shown, width);
      if (HasFailure()) break;
    }
  }
  ClsData::PlaySetting.LangSelect = 0;
}

INSTANTIATE_TEST_SUITE_P(EveryView, MenuMinimumsAtEveryWidth, ::testing::ValuesIn(kViews),
                         [](const auto& info) {
                           return std::string(info.param.open ? info.param.open : "Menu") +
                                  std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MenuLayout,
                         ::testing::Values("720x1280", "750x1334", "828x1792", "900x1600",
                                           "1000x1778", "1080x1920", "1080x2340", "1080x2400",
                                           "1170x2532", "1284x2778", "1440x2560", "1440x3200",
                                           "1600x2560"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
