/*
 * Checks how the panel manager builds its figures from a list of pictures, when a figure blinks,
 * and what remains after a build that fails halfway. A test starts a harness with the panel's
 * components and loads PanelTest, after which the figures are reached through
 * CellAniMgr::instance. Tests that need other data first write an edited copy of the fixture
 * through PanelAssets. That object and the console capture are declared before the harness, so
 * they outlive it and are in place when the screen loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "board_view/cell_ani.h"
#include "board_view/cell_ani_mgr.h"
#include "board_view/register_animal_panel.h"
#include "support/fixture_harness.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The macro must expand to a string literal, since it is joined to the literal beside it.
constexpr const char* kFixtures = KOVRA_SOURCE_DIR "/tests/board_view/fixtures";

// Writes the panel fixture with the panel manager's props changed by `edit`
// into a fresh assets directory, so that each scenario states its own data.
class PanelAssets {
 public:
  template <class Edit>
  explicit PanelAssets(Edit edit) {
    json screen = engine::ReadScreenFile(std::string(kFixtures) + "/screens/PanelTest.json");
    // The manager has to be the first component of the root's first child in the fixture. Indexing
    // a non-const json value inserts missing keys instead of failing, so a moved component would
    // leave the edit in the wrong place without an error here.
    edit(screen["root"]["children"][0]["components"][0]["props"]);
    fs::create_directories(dir_ / "screens");
    dir_.Write("screens/PanelTest.json", screen.dump());
  }
  const std::string& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// Names count from 1, as levels do: Pictures(2) gives animal1 and animal2, and a count of 0 gives
// an empty array.
json Pictures(int count) {
  json list = json::array();
  for (int i = 1; i <= count; ++i) list.push_back("animal" + std::to_string(i));
  return list;
}

TEST(AnimalPanel, FiguresFillTheLeftColumnWithElevenLevelsThenTheRight) {
  // 22 pictures fill both columns; 5 leave the left one short and the right one empty.
  for (int count : {22, 5}) {
    SCOPED_TRACE(std::to_string(count) + " pictures");
    PanelAssets assets([count](json& props) { props["SPRAnimal"] = Pictures(count); });
    headless::HeadlessHarness game(RegisterAnimalPanelComponents, FixtureOptions(assets.dir()));
    game.LoadScreen("PanelTest");
    const auto& left = game.Find("CellAniParentL")->children();
    const auto& right = game.Find("CellAniParentR")->children();
    ASSERT_EQ(left.size(), static_cast<std::size_t>(std::min(count, 11)));
    // The maximum is taken on signed numbers before the cast: for 5 pictures, 5 - 11 = -6 becomes
    // 0 and not a huge unsigned size.
    ASSERT_EQ(right.size(), static_cast<std::size_t>(std::max(count - 11, 0)));
    for (int k = 0; k < count; ++k) {
      const engine::Node& figure = k < 11 ? *left[k] : *right[k - 11];
      // Level 1 stands at -760 and level 11 at -760 + 150 * 10 = 740; level 12 starts again at
      // -760 in the right column. These are whole numbers that a float holds exactly, so the
      // positions can be compared for equality.
      const float y = -760.0f + 150.0f * static_cast<float>(k < 11 ? k : k - 11);
      EXPECT_EQ(figure.name(), std::to_string(k + 1));
      EXPECT_EQ(figure.localPosition(), (engine::Vec2{0, y})) << "level " << k + 1;
      EXPECT_EQ(figure.localScale(), (engine::Vec2{0.6f, 0.6f}));
      // The manager's list is indexed by level minus one, across both columns.
      const CellAni* ani = CellAniMgr::instance->ScriptCellAni.at(k);
      ASSERT_EQ(ani, figure.GetComponent<CellAni>());
      EXPECT_EQ(ani->ImgMaxAnimal->picture, "animal" + std::to_string(k + 1));
      EXPECT_EQ(ani->Rank_, k + 1);
      EXPECT_EQ(ani->txtRank->text, std::to_string(k + 1));
      EXPECT_TRUE(ani->ImgLock->activeSelf());
      EXPECT_EQ(ani->txtRescue->text, "");
    }
  }
}

TEST(AnimalPanel, AFigureBlinksHalfASecondOnlyWhenItsCounterIsEmpty) {
  headless::HeadlessHarness game(RegisterAnimalPanelComponents, FixtureOptions(kFixtures));
  game.LoadScreen("PanelTest");
  CellAni& level1 = *CellAniMgr::instance->ScriptCellAni[0];
  CellAni& level12 = *CellAniMgr::instance->ScriptCellAni[11];  // its template shows a count
  EXPECT_TRUE(level1.ObjB1->activeSelf() && level1.ObjB2->activeSelf());
  EXPECT_FALSE(level12.ObjB1->activeSelf() || level12.ObjB2->activeSelf());
  // The checks at 0.45 s and 0.55 s bracket the half second without depending on the exact frame
  // that ends the blink.
  game.RunFor(0.45);
  EXPECT_TRUE(level1.ObjB1->activeSelf());
  game.RunFor(0.1);
  EXPECT_FALSE(level1.ObjB1->activeSelf() || level1.ObjB2->activeSelf());

  // The argument is an index in the manager's list, so 11 means level 12. Resetting starts a new
  // blink, timed from this call.
  CellAniMgr::instance->CellAniResetResqueCnt(11);  // its counter was cleared at start
  EXPECT_TRUE(level12.ObjB1->activeSelf() && level12.ObjB2->activeSelf());
  game.RunFor(0.55);
  EXPECT_FALSE(level12.ObjB1->activeSelf() || level12.ObjB2->activeSelf());
}

TEST(AnimalPanel, FiguresWithoutAPositiveLevelNeverBlink) {
  ConsoleCapture console;
  headless::HeadlessHarness game(RegisterAnimalPanelComponents, FixtureOptions(kFixtures));
  game.LoadScreen("PanelTest");
  engine::Node& column = *game.Find("CellAniParentL");
  // Instantiating the template directly bypasses the manager, so the figure's name, from which its
  // level is read, can be anything.
  CellAni& zero = *game.engine().Instantiate("PfbCellAniL", column, "0")->GetComponent<CellAni>();
  CellAni& named =
      *game.engine().Instantiate("PfbCellAniL", column, "Lion")->GetComponent<CellAni>();
  // The figures work out their level in Start, which needs a frame to run.
  game.RunFrames(1);

  // "0" is a valid number: the figure does not blink, but the lock rule still runs and no error is
  // logged.
  EXPECT_EQ(zero.Rank_, 0);
  EXPECT_FALSE(zero.ObjB1->activeSelf());
  EXPECT_TRUE(zero.ImgLock->activeSelf());

  // A name that is not a number gives level -1 and ends Start early with one logged error, though
  // the name is still shown as the rank text.
  EXPECT_EQ(named.Rank_, -1);
  EXPECT_EQ(named.txtRank->text, "Lion");
  EXPECT_FALSE(named.ObjB1->activeSelf());
  EXPECT_FALSE(named.ImgLock->activeSelf()) << "the lock rule is not run";
  EXPECT_EQ(console.LinesStartingWith("CellAni::Start Error=").size(), 1u);
}

TEST(AnimalPanel, AFailedBuildKeepsTheFiguresMadeSoFar) {
  // With the right column's template missing, the build fails at the twelfth figure, after the
  // left column is complete.
  PanelAssets assets([](json& props) { props["PfbCellAniR"] = "PfbMissing"; });
  ConsoleCapture console;
  headless::HeadlessHarness game(RegisterAnimalPanelComponents, FixtureOptions(assets.dir()));
  game.LoadScreen("PanelTest");
  EXPECT_EQ(game.Find("CellAniParentL")->children().size(), 11u);
  EXPECT_TRUE(game.Find("CellAniParentR")->children().empty());
  const auto& figures = CellAniMgr::instance->ScriptCellAni;
  // The list keeps its full length of 22 after the failure, so unbuilt figures are null entries
  // and users of the list must check for them.
  ASSERT_EQ(figures.size(), 22u);
  EXPECT_NE(figures[10], nullptr);
  EXPECT_EQ(figures[11], nullptr);
  EXPECT_EQ(console.LinesStartingWith("CellAniMgr::CreateItem Error=").size(), 1u);

  // Index 11 is a null entry and -1 lies outside the list; both are answered with a logged error
  // instead of a crash.
  CellAniMgr::instance->CellAniResetResqueCnt(11);
  CellAniMgr::instance->CellAniResetResqueCnt(-1);
  EXPECT_EQ(console.LinesStartingWith("CellAniMgr::CellAniReset Error=").size(), 2u);
}

}  // namespace
