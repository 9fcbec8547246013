// The shipped script plays a whole game headless, opening every popup, and its
// screenshots show what a player would see.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "headless/png_summary.h"
#include "support/temp_dir.h"

namespace {

TEST(PlayScript, PlaysAGameToItsEndAndDrawsEveryPopup) {
  TempDir dir;
  // The run starts inside the temporary folder, so the relative paths for the data folder, the
  // screenshots and errors.txt land there. The single quotes keep a space in the executable's or
  // the source folder's path from splitting the command.
  const std::string command = "cd " + dir.path() +
                              " && '" KOVRA_EXECUTABLE
                              "' --headless --seed 3 --data-dir data --script '" KOVRA_SOURCE_DIR
                              "/tests/scripts/play_a_game.txt' 2> errors.txt";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, so the exit code has to be unpacked with these macros. The
  // check is fatal because the files read below are written by this run.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << std::ifstream(dir / "errors.txt").rdbuf();

  for (const char* shot : {"play_menu.png", "play_help1.png", "play_board.png", "play_item1.png",
                           "play_item3.png", "play_restart.png", "play_gameover.png"}) {
    const headless::PngSummary png = headless::SummarisePng(dir / shot);
    EXPECT_EQ(png.width, 1440) << shot;
    EXPECT_GT(png.colours, 20u) << shot << " looks blank";
  }
  const nlohmann::json end = nlohmann::json::parse(std::ifstream(dir / "play_end.json"));
  EXPECT_EQ(end["screen"], "GamePlay");
  EXPECT_EQ(end["PlayState_"], 3);  // the game is over
  EXPECT_EQ(end["texts"]["txtGameOverTitle"], "GAME OVER");
  EXPECT_GT(end["ClsData"]["GamePlayTotal"]["Score_"].get<double>(), 0);
}

}  // namespace
