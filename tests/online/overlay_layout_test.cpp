// The services overlays, the sign-in prompt with its keys and the leaderboards at
// their fullest, over the menu at every phone size in both languages: the card
// stays on the screen, nothing overlaps, every text fits, and the controls and
// texts meet the touch and reading minimums.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game_components.h"
#include "headless/harness.h"
#include "services/engine_ui.h"
#include "support/layout_boxes.h"
#include "support/touch_minimums.h"

namespace {

// Ten rows of the longest names and large values, and the player's rank.
services::BoardStanding FullBoard(const std::string& id) {
  services::BoardStanding board{id, {}, 123456, 9876543210};
  for (int i = 0; i < 10; ++i) {
    board.top.push_back({"p" + std::to_string(i), "WWWWWWWWWWWWWWWW", 9999999999 - i});
  }
  return board;
}

class OverlayLayout : public ::testing::TestWithParam<layout::Screen> {
 protected:
  OverlayLayout()
      : game(RegisterGameComponents, Options()),
        ui(game.engine(), [this] { return GetParam().language == 1; }) {
    game.LoadScreen("GameMenu");
  }

  headless::HarnessOptions Options() const {
    headless::HarnessOptions options;
    options.screenWidth = static_cast<float>(GetParam().width);
    options.screenHeight = static_cast<float>(GetParam().height);
    return options;
  }

  // Everything the card shows: on the screen, on no other object, its text inside
  // its box; the card's controls and texts meet the minimums.
  void ExpectCardFits() {
    const nlohmann::json shown = game.Dump()["layout"];
    const layout::Box screen{0, 0, static_cast<float>(GetParam().width),
                             static_cast<float>(GetParam().height)};
    const layout::Box card = layout::ToBox(shown.at("ServicesCard")["box"]);
    EXPECT_TRUE(layout::Within(card, screen)) << "the card leaves the screen";
    std::vector<std::pair<std::string, layout::Box>> blocks;
    for (const auto& child : game.Find("ServicesCard")->children()) {
      blocks.push_back({child->name(), layout::ToBox(shown.at(child->name())["box"])});
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_TRUE(layout::Within(blocks[i].second, card)) << blocks[i].first << " leaves the card";
      for (std::size_t j = i + 1; j < blocks.size(); ++j) {
        EXPECT_FALSE(layout::Overlap(blocks[i].second, blocks[j].second))
            << blocks[i].first << " and " << blocks[j].first;
      }
    }
    for (const auto& [name, entry] : shown.items()) {
      if (entry.contains("ink")) {
        EXPECT_TRUE(layout::Within(layout::ToBox(entry["ink"]), layout::ToBox(entry["box"])))
            << "the text of " << name;
      }
    }
    touch::ExpectMinimums(shown, *game.Find("ServicesOverlay"), screen.w);
  }

  headless::HeadlessHarness game;
  services::EngineServicesUi ui;
};

TEST_P(OverlayLayout, TheSignInPromptAndTheLeaderboardsFitAThumbAndAnEye) {
  {
    SCOPED_TRACE("the sign-in prompt");
    ui.AskPlayerName("WWWWWWWWWWWWWWWW", [](auto) {});
    ExpectCardFits();
  }
  {
    SCOPED_TRACE("the leaderboards");
    ui.ShowLeaderboards({FullBoard("top_score"), FullBoard("top_number")});
    ExpectCardFits();
  }
}

using ShowOverlay = std::function<void(services::EngineServicesUi&)>;

const std::pair<const char*, ShowOverlay> kOverlays[] = {
    {"the sign-in prompt", [](auto& ui) { ui.AskPlayerName("WWWWWWWWWWWWWWWW", [](auto) {}); }},
    {"the leaderboards", [](auto& ui) {
       ui.ShowLeaderboards({FullBoard("top_score"), FullBoard("top_number")});
     }}};

// The boxes of the overlay's objects: the overlay shown at the first of `sizes`, then
// the screen given each later size in turn, with a frame after each.
std::map<std::string, nlohmann::json> OverlayBoxes(const std::vector<engine::Vec2>& sizes,
                                                   const ShowOverlay& show) {
  headless::HarnessOptions options;
  options.screenWidth = sizes.front().x;
  options.screenHeight = sizes.front().y;
  headless::HeadlessHarness game(RegisterGameComponents, options);
  services::EngineServicesUi ui(game.engine());
  game.LoadScreen("GameMenu");
  show(ui);
  game.RunFrames(1);
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    game.engine().SetScreenSize(sizes[i].x, sizes[i].y);
    game.RunFrames(1);
  }
  const nlohmann::json shown = game.Dump()["layout"];
  std::map<std::string, nlohmann::json> boxes;
  for (const auto& [name, entry] : shown.items()) {
    if (name.starts_with("Services")) boxes[name] = entry["box"];
  }
  return boxes;
}

// A phone turned on its side and back while an overlay is open: the overlay is laid
// out as it would have been shown at each size.
TEST(OverlayResize, AnOpenOverlayFollowsTheScreenTurnedAndBack) {
  const engine::Vec2 upright{1080, 2400};
  const engine::Vec2 onItsSide{2400, 1080};
  for (const auto& [what, show] : kOverlays) {
    SCOPED_TRACE(what);
    const auto turned = OverlayBoxes({upright, onItsSide}, show);
    ASSERT_TRUE(turned.contains("ServicesCard"));
    EXPECT_EQ(turned, OverlayBoxes({onItsSide}, show));
    EXPECT_EQ(OverlayBoxes({upright, onItsSide, upright}, show), OverlayBoxes({upright}, show));
  }
}

// Between the phone sizes too, each overlay open while the screen takes every swept size.
TEST(OverlayMinimums, HoldAtEveryWidth) {
  for (const auto& [what, show] : kOverlays) {
    SCOPED_TRACE(what);
    headless::HeadlessHarness game(RegisterGameComponents);
    services::EngineServicesUi ui(game.engine());
    game.LoadScreen("GameMenu");
    show(ui);
    for (const auto& [width, height] : touch::SweptSizes()) {
      SCOPED_TRACE(static_cast<int>(width));
      game.engine().SetScreenSize(width, height);
      game.RunFrames(1);
      touch::ExpectMinimums(game.Dump()["layout"], *game.Find("ServicesOverlay"), width);
      if (HasFailure()) break;
    }
  }
}

// Each overlay shown after the other, without a resize between, at a width where the
// touch minimums raise the card's scale: the card that replaces another is fitted
// with its own controls, as the first one was.
TEST(OverlayMinimums, HoldForAnOverlayShownAfterAnother) {
  headless::HarnessOptions options;
  options.screenWidth = 1500;
  options.screenHeight = 2560;
  for (const auto& [first, showFirst] : kOverlays) {
    for (const auto& [second, showSecond] : kOverlays) {
      SCOPED_TRACE(std::string(first) + ", then " + second);
      headless::HeadlessHarness game(RegisterGameComponents, options);
      services::EngineServicesUi ui(game.engine());
      game.LoadScreen("GameMenu");
      showFirst(ui);
      game.RunFrames(1);
      showSecond(ui);
      game.RunFrames(1);
      touch::ExpectMinimums(game.Dump()["layout"], *game.Find("ServicesOverlay"),
                            options.screenWidth);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, OverlayLayout, ::testing::ValuesIn(layout::PhoneScreens()),
                         [](const auto& info) { return layout::Name(info.param); });

}  // namespace
