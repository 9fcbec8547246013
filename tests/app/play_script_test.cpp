// The shipped scripts play a whole game and tour the menu headless, opening every
// popup, and their screenshots show what a player would see.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "headless/png_summary.h"
#include "support/temp_dir.h"

namespace {

// Runs the shipped script `name` in `dir` from an empty data directory and an
// empty services database.
void RunScript(const TempDir& dir, const std::string& name) {
  const std::string command =
      "cd " + dir.path() +
      " && '" KOVRA_EXECUTABLE
      "' --headless --seed 3 --data-dir data --services-db services.db --script '" KOVRA_SOURCE_DIR
      "/tests/scripts/" +
      name + "' 2> errors.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << std::ifstream(dir / "errors.txt").rdbuf();
}

void ExpectDrawn(const TempDir& dir, std::initializer_list<const char*> shots) {
  for (const char* shot : shots) {
    const headless::PngSummary png = headless::SummarisePng(dir / shot);
    EXPECT_EQ(png.width, 1440) << shot;
    EXPECT_GT(png.colours, 20u) << shot << " looks blank";
  }
}

TEST(PlayScript, PlaysAGameToItsEndAndDrawsEveryPopup) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RunScript(dir, "play_a_game.txt"));
  ExpectDrawn(dir, {"play_menu.png", "play_help1.png", "play_board.png", "play_item1.png",
                    "play_item3.png", "play_restart.png", "play_gameover.png"});
  const nlohmann::json end = nlohmann::json::parse(std::ifstream(dir / "play_end.json"));
  EXPECT_EQ(end["screen"], "GamePlay");
  EXPECT_EQ(end["PlayState_"], 3);  // the game is over
  EXPECT_EQ(end["texts"]["txtGameOverTitle"], "GAME OVER");
  EXPECT_GT(end["ClsData"]["GamePlayTotal"]["Score_"].get<double>(), 0);
}

TEST(MenuScript, ToursRankingAndSettingsThenComesBackFromPlayInKoreanWithoutMusic) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RunScript(dir, "menu_tour.txt"));
  ExpectDrawn(dir, {"menu_start.png", "menu_ranking.png", "menu_settings.png", "menu_play.png",
                    "menu_back.png"});
  const nlohmann::json back = nlohmann::json::parse(std::ifstream(dir / "menu_back.json"));
  EXPECT_EQ(back["screen"], "GameMenu");
  EXPECT_EQ(back["ClsData"]["PlaySetting"]["LangSelect"], 1);
  EXPECT_EQ(back["ClsData"]["SoundSetting"]["BgmEffect"], false);
  EXPECT_EQ(back["texts"]["BtnPlayStartClickLabel"], "게임 시작");
}

}  // namespace
