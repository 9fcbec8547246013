// The kovra program run headless, the way scripts and CI run it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_components.h"
#include "headless/png_summary.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// The result of one program run; exitCode stays -1 when the shell that ran it did not exit
// normally.
struct Outcome {
  int exitCode = -1;
  std::string errors;
};

// A file that cannot be opened reads as an empty string, so a missing output shows up later as a
// failed search or a JSON parse error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the real executable through the shell inside a fresh temporary directory, so that relative
// paths in scripts land there. Runs within one test share the data directory, and each overwrites
// stderr.txt, which is why Kovra reads it straight after the run.
class HeadlessRun : public ::testing::Test {
 protected:
  // Runs kovra headless in the temporary directory with `arguments` after the data directory.
  Outcome Kovra(const std::string& arguments) {
    // `/` binds tighter than `+`, so `dir / "data"` is a finished path before it is joined into
    // the command.
    const std::string command = "cd " + dir.path() +
                                " && '" KOVRA_EXECUTABLE "' --headless --data-dir " + dir / "data" +
                                " " + arguments + " 2> " + dir / "stderr.txt";
    // std::system returns a wait status, not the exit code, so it has to be unpacked with the W
    // macros.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "stderr.txt")};
  }
  // The fixed seed keeps the game's random choices the same from run to run.
  Outcome Script(const std::string& text) {
    return Kovra("--seed 1 --script " + dir.Write("script.txt", text));
  }

  TempDir dir;
};

TEST_F(HeadlessRun, AScriptRunsOnTheFirstScreenAndWritesItsFiles) {
  const Outcome run = Script(
      "wait 0.5\n"
      "back\n"
      "pause\n"
      "resume\n"
      "screenshot shot.png\n"
      "dump state.json\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const headless::PngSummary png = headless::SummarisePng(dir / "shot.png");
  EXPECT_EQ(png.width, 1440);
  EXPECT_EQ(png.height, 2560);
  EXPECT_GT(png.colours, 100u);
  // Parsing throws if the dump was not written or is cut short, which fails the test as well.
  const nlohmann::json dump = nlohmann::json::parse(ReadFile(dir / "state.json"));
  EXPECT_EQ(dump["screen"], kFirstScreen);
  EXPECT_FALSE(dump["texts"].empty());
}

TEST_F(HeadlessRun, TheScreenSizeOptionSizesTheScreenshot) {
  ASSERT_EQ(
      Kovra("--size 360x640 --script " + dir.Write("s.txt", "screenshot small.png\n")).exitCode, 0);
  const headless::PngSummary png = headless::SummarisePng(dir / "small.png");
  EXPECT_EQ(png.width, 360);
  EXPECT_EQ(png.height, 640);
}

// Separates the exit codes: 2 for a script that cannot be read as commands, 1 for a command that
// fails while running, 0 for success. In the last case `quit` ends the run, so the tap on an
// unknown button after it is not reached.
TEST_F(HeadlessRun, FailuresGiveTheirExitCodeAndSayWhere) {
  struct Case {
    std::string script;
    int exitCode;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      // The whole script is read first: nothing runs before the bad line is found.
      {"screenshot early.png\nwait 1\ntapp BtnTap\n", 2, {"line 3", "unknown command 'tapp'"}},
      {"wait 0.1\ntap BtnNowhere\nquit\n", 1, {"line 2", "BtnNowhere"}},
      {"wait 0.1\nscreenshot no-such-dir/shot.png\n", 1, {"line 2", "no-such-dir/shot.png"}},
      {"wait 0.1\ndump no-such-dir/state.json\n", 1, {"line 2", "no-such-dir/state.json"}},
      {"quit\ntap BtnNowhere\n", 0, {}},
  };
  for (const Case& c : cases) {
    const Outcome run = Script(c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.errors;
    for (const std::string& part : c.says) {
      EXPECT_NE(run.errors.find(part), std::string::npos) << c.script << "said: " << run.errors;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
}

TEST_F(HeadlessRun, OutputThatIsNoPlainFileAndADataFolderThatIsNoUtf8AreClearErrors) {
  // Opening a pipe for writing normally blocks until someone reads it, and nobody does here; a
  // program that did not check the kind of file first would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
  for (const char* command : {"dump", "screenshot"}) {
    const Outcome run = Script(std::string("wait 0.1\n") + command + " pipe.png\n");
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_NE(run.errors.find("line 2: 'pipe.png' is not a plain file"), std::string::npos)
        << command << " said: " << run.errors;
  }
  // Built by hand because Kovra() fixes the data directory. The byte 0xFF cannot occur in valid
  // UTF-8.
  const std::string command =
      "cd " + dir.path() + " && '" KOVRA_EXECUTABLE "' --headless --data-dir 'data\xff' --script " +
      dir.Write("dump.txt", "dump state.json\n") + " 2> " + dir / "stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string errors = ReadFile(dir / "stderr.txt");
  EXPECT_NE(errors.find("the data folder's path is not valid UTF-8"), std::string::npos) << errors;
  // The bad path is found before the script runs, so its dump is not written.
  EXPECT_FALSE(std::filesystem::exists(dir / "state.json"));
}

TEST_F(HeadlessRun, CommandLineMistakesExitWithTwo) {
  // The brackets balance, so the text is not cut short; what is tried is 100000 levels of nesting,
  // which must end in an ordinary error exit and not a crash.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Where a file is expected, both a missing one and a directory are tried; 8192x8193 is one pixel
  // past the limit on one side only.
  const std::vector<std::string> mistakes = {"--script missing.txt",
                                             "--script " + dir.path(),
                                             "--size 10",
                                             "--size 8192x8193",
                                             "--fly",
                                             "--config missing.json",
                                             "--config " + dir.path(),
                                             "--config " + dir.Write("deep.json", deep)};
  for (const std::string& arguments : mistakes) {
    EXPECT_EQ(Kovra(arguments).exitCode, 2) << arguments;
  }
  EXPECT_NE(Kovra("--fly").errors.find("usage: kovra"), std::string::npos);
}

// Takes away both places a default folder could come from: HOME is unset, and XDG_DATA_HOME is
// relative, which the XDG rules treat as invalid. Kovra() is not used, since it would pass
// --data-dir.
TEST_F(HeadlessRun, WithoutADataFolderTheAppSaysSoAndStops) {
  const std::string command = "cd " + dir.path() +
                              " && env -u HOME XDG_DATA_HOME=relative '" KOVRA_EXECUTABLE
                              "' --headless 2> " +
                              dir / "stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadFile(dir / "stderr.txt").find("no data folder"), std::string::npos);
  // Nothing may be created under the working directory either, whether from the relative value or
  // from a `.local` with no home in front of it.
  EXPECT_FALSE(std::filesystem::exists(dir / "relative"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".local"));
}

TEST_F(HeadlessRun, SavesThatFailAreToldOnScreenOnceAndFailTheRun) {
  // A plain file with the folder's name makes creating anything beneath it fail with "Not a
  // directory", and this works for root too, unlike taking permissions away.
  dir.Write("data", "a file where the data folder should be");
  const Outcome run = Script("dump state.json\nwait 1\ndump later.json\n");
  // Every script line succeeds here; the failed saves alone turn the exit code into 1.
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("kovra: Progress cannot be saved. "), std::string::npos) << run.errors;
  // The second dump is taken a second after the first, so the notice must still be on screen then.
  for (const char* file : {"state.json", "later.json"}) {
    const nlohmann::json dump = nlohmann::json::parse(ReadFile(dir / file));
    const std::string notice = dump["texts"].value("TxtNotice", "");
    EXPECT_TRUE(notice.starts_with("Progress cannot be saved.\n")) << file << ": " << notice;
    EXPECT_NE(notice.find("Not a directory"), std::string::npos) << notice;
  }
}

// The save directory fails before the settings are read, so before the game knows the
// player's language: the notice still reads in the language the game then shows.
TEST_F(HeadlessRun, ASaveFailureAtTheFirstStartOfAKoreanDeviceIsToldInKorean) {
  dir.Write("data", "a file where the data folder should be");
  const Outcome run =
      Kovra("--system-language ko --script " + dir.Write("script.txt", "dump state.json\n"));
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const nlohmann::json dump = nlohmann::json::parse(ReadFile(dir / "state.json"));
  // The device language "ko" has been taken over as LangSelect 1 although no settings could be
  // stored, and the notice has to match it.
  EXPECT_EQ(dump["ClsData"]["PlaySetting"]["LangSelect"], 1);
  const std::string notice = dump["texts"].value("TxtNotice", "");
  EXPECT_TRUE(notice.starts_with("진행 상황을 저장할 수 없습니다.\n")) << notice;
}

TEST_F(HeadlessRun, AReadOnlySaveFolderIsToldTooAndItsFilesStay) {
  // Permission bits do not stop root, so the saves would succeed and the test would fail for no
  // reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string save_dir = dir / "data/Data";
  std::filesystem::create_directories(save_dir);
  dir.Write("data/Data/iop4RswS7XcBzq8Bmkd9MgfQd.icfg", "old totals");
  // Read and execute without write: the files in the folder can still be listed and opened, but
  // none can be created, renamed or deleted.
  std::filesystem::permissions(
      save_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const Outcome run = Script("wait 3.1\ntap PanStart\nwait 0.5\n");
  // Restored before any check, so that the temporary directory can be deleted afterwards.
  std::filesystem::permissions(save_dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Permission denied"), std::string::npos) << run.errors;
  // An atomic write replaces the file by renaming another over it, which needs write permission on
  // the folder, so the old contents stay.
  EXPECT_EQ(ReadFile(dir / "data/Data/iop4RswS7XcBzq8Bmkd9MgfQd.icfg"), "old totals");
}

TEST_F(HeadlessRun, AFailedLineStillLetsTheQuitTimeSavesRun) {
  // The script enters a game before the tap on an unknown button fails, so there is a board in
  // progress to save when the run is cut off.
  const Outcome run = Script(
      "wait 3.1\ntap PanStart\nwait 0.5\ntap BtnPlayStartClick\nwait 1\ntap BtnNowhere\nwait 1\n");
  EXPECT_EQ(run.exitCode, 1);
  // The board of the game in progress is written when the app quits.
  EXPECT_TRUE(std::filesystem::exists(dir / "data/Data/Ger4BuGh6moWX8bRwcqlzwPQd.icfg"));
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameDataFolderIsRefused) {
  std::filesystem::create_directories(dir / "data/Data");
  // Held by the test process until the end of the test, and so during the whole run of the child
  // process below.
  const platform::DirectoryLock first_copy(dir / "data/Data");
  const Outcome run = Kovra("");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("another copy of the game is using the data folder"), std::string::npos)
      << run.errors;
}

// Without a script there is no `quit` either; that the call returns at all shows the run ends by
// itself.
TEST_F(HeadlessRun, WithoutAScriptTheFirstScreenRunsAFrameAndTheAppEnds) {
  const Outcome run = Kovra("");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(HeadlessRun, AMissingAssetsFolderIsAnErrorNamingWhereItLooked) {
  const std::string missing = dir / "no-assets";
  // The child process inherits the variable through std::system. It is unset right after the run,
  // before any check, so that later tests in this process find the assets again.
  setenv("KOVRA_ASSETS_DIR", missing.c_str(), 1);
  const Outcome without = Kovra("");
  unsetenv("KOVRA_ASSETS_DIR");
  EXPECT_EQ(without.exitCode, 1);
  EXPECT_NE(without.errors.find("not found in " + missing), std::string::npos) << without.errors;
}

}  // namespace
