// A screen whose size changes while it is shown (a phone turned, a browser page
// resized) lays itself out as a fresh start at the new size would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/node.h"
#include "support/board_fixture.h"

namespace {

// The play screen fixture's options and clean state, for a harness of the test's own.
struct GameBoot : PlayScreenTest {
  using PlayScreenTest::Options;
  using PlayScreenTest::ResetState;
};

struct Size {
  float width;
  float height;
};

// A phone and a tablet upright and on their side, as the browser page lays them
// out (on its side, a portrait screen as tall as the page): the phone's widths
// fall in two scaled rows of the width tables, the tablet's upright width in the
// row that keeps the screen data's own scales.
struct Turn {
  const char* device;
  Size upright;
  Size onItsSide;
};
void PrintTo(const Turn& turn, std::ostream* out) {
  *out << turn.device;
}

constexpr Turn kTurns[] = {{"phone", {1081, 2402}, {608, 1081}},
                           {"tablet", {1600, 2560}, {900, 1600}}};

// Every object's box on the screen (shown or not), by its path of names.
using Geometry = std::map<std::string, std::string>;

void Collect(const engine::Node& node, const std::string& path, engine::Vec2 centre,
             Geometry& out) {
  const engine::Rect r = node.ScreenRect(centre);
  auto rounded = [](float v) { return std::to_string(std::lround(v * 100)); };
  out[path] = rounded(r.x) + " " + rounded(r.y) + " " + rounded(r.w) + " " + rounded(r.h);
  for (std::size_t i = 0; i < node.children().size(); ++i) {
    const engine::Node& child = *node.children()[i];
    Collect(child, path + "/" + child.name() + "#" + std::to_string(i), centre, out);
  }
}

// The screen opened at the first of `sizes`, then given each later size in turn
// with a frame after each; the geometry and the recorded screen size at the end.
Geometry LaidOut(const std::string& screen, const std::vector<Size>& sizes) {
  RecordingAudio audio;
  headless::HeadlessHarness game(
      RegisterGameComponents, GameBoot::Options(audio, sizes.front().width, sizes.front().height));
  GameBoot::ResetState();
  game.LoadScreen(screen);
  game.RunFor(2.0);
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    game.engine().SetScreenSize(sizes[i].width, sizes[i].height);
    game.RunFrames(1);
  }
  Geometry geometry;
  const Size& last = sizes.back();
  Collect(game.engine().activeScreen()->root(), screen, {last.width / 2, last.height / 2},
          geometry);
  geometry["G_ScreenW x G_ScreenH"] =
      std::to_string(ClsData::G_ScreenW) + " x " + std::to_string(ClsData::G_ScreenH);
  return geometry;
}

// The first few paths whose boxes differ between the two, and how many differ.
std::vector<std::string> Differences(const Geometry& turned, const Geometry& fresh) {
  constexpr std::size_t kShown = 5;
  std::vector<std::string> differ;
  std::size_t count = 0;
  for (const auto& [path, box] : fresh) {
    const auto found = turned.find(path);
    if (found != turned.end() && found->second == box) continue;
    if (++count <= kShown) {
      differ.push_back(path + ": " + (found == turned.end() ? "missing" : found->second) + " not " +
                       box);
    }
  }
  if (count > kShown) differ.push_back(std::to_string(count) + " objects differ in all");
  if (turned.size() != fresh.size()) differ.push_back("a different number of objects");
  return differ;
}

class Resize : public ::testing::TestWithParam<std::tuple<const char*, Turn>> {};

TEST_P(Resize, TurningOnItsSideAndBackLaysOutAsAFreshStart) {
  const auto& [screen, turn] = GetParam();
  // The same size again changes nothing, so both sides run as many frames.
  EXPECT_THAT(Differences(LaidOut(screen, {turn.upright, turn.onItsSide}),
                          LaidOut(screen, {turn.onItsSide, turn.onItsSide})),
              ::testing::IsEmpty());
  EXPECT_THAT(Differences(LaidOut(screen, {turn.upright, turn.onItsSide, turn.upright}),
                          LaidOut(screen, {turn.upright, turn.upright, turn.upright})),
              ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Resize,
                         ::testing::Combine(::testing::Values("Logo", "GameMenu", "GamePlay"),
                                            ::testing::ValuesIn(kTurns)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).device;
                         });

}  // namespace
