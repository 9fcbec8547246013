/*
 * Checks how LogMgr::ShowLog routes a message between the console and ErrorLog.log, and how
 * CatchAll turns an exception into a log entry. The tests run on a shared fixture that supplies a
 * settable clock (now), a list of captured console lines (console) and a save directory. ShowLog
 * takes the text, a show flag and a level, and consults switches held in ClsData. Later tests
 * break the log's destination and expect the call to return and report on the console.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "tests/state/state_test_support.h"

namespace {

using LogMgrTest = state_test::StateTest;

TEST_F(LogMgrTest, ErrorsReachConsoleAndFileInCallOrderEachWithItsOwnTime) {
  LogMgr::ShowLog("ClsPlay::Start Error=first", true, 1);
  // The clock moves between the calls, so the file must show 07 and then 08. A logger that stamped
  // both entries on a late write would show the same second twice.
  now.second = 8;
  LogMgr::ShowLog("ClsPlay::Start Error=second", true, 1);

  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "2026-03-04 05:06:07::ClsPlay::Start Error=first",
                            "2026-03-04 05:06:08::ClsPlay::Start Error=second",
                        }));
  EXPECT_EQ(console, (std::vector<std::string>{"ClsPlay::Start Error=first",
                                               "ClsPlay::Start Error=second"}));
}

TEST_F(LogMgrTest, TracesGoToTheConsoleOnly) {
  LogMgr::ShowLog("ClsAD::OnClick Kind_=2", true, 3);
  EXPECT_EQ(console, std::vector<std::string>{"ClsAD::OnClick Kind_=2"});
  EXPECT_FALSE(Exists("ErrorLog.log"));
}

TEST_F(LogMgrTest, ConsoleFollowsTheSwitchesWhileEveryErrorReachesTheFile) {
  struct Case {
    bool show_debug;
    int log_level;
    bool show_flag;
    int level;
    bool to_console;
    bool to_file;
  };
  // Level 1 is the level that reaches the file, and only with the show flag on. The console needs
  // IsShowDebug and a level no higher than G_LogLevel, except that the fourth row still prints
  // with the show flag off.
  const Case cases[] = {
      {false, 3, true, 1, false, true},    // no console, the file still gets the error
      {true, 0, true, 1, false, true},     // below the threshold: file only
      {true, 2, true, 3, false, false},    // a trace above the threshold goes nowhere
      {true, 3, false, 1, true, false},    // show flag off: console only, even for level 1
      {false, 3, false, 1, false, false},  // show flag off and no console: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "IsShowDebug " << c.show_debug << ", G_LogLevel " << c.log_level
                 << ", ShowFlag " << c.show_flag << ", Level " << c.level);
    // Console and file are emptied for each row, so the counts below are this row's output alone.
    console.clear();
    std::filesystem::remove(Path("ErrorLog.log"));
    ClsData::IsShowDebug = c.show_debug;
    ClsData::G_LogLevel = c.log_level;
    LogMgr::ShowLog("message", c.show_flag, c.level);
    EXPECT_EQ(console.size(), c.to_console ? 1u : 0u);
    EXPECT_EQ(LogLines().size(), c.to_file ? 1u : 0u);
  }
}

TEST_F(LogMgrTest, AnUnsetSaveDirectoryWritesNoFileAndReportsOnTheConsole) {
  ClsData::G_RootPAthpersistentDataPath = "";
  LogMgr::ShowLog("ClsLogo::Start Error=boom", true, 1);
  // Two lines are expected: the error itself, then the logger's own report that it could not write
  // the file.
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0], "ClsLogo::Start Error=boom");
  EXPECT_TRUE(console[1].starts_with("Com01::ShowLog Error=")) << console[1];
  // Looks in the fixture's real directory by its full path, because the ClsData field is empty at
  // this point.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(save_dir) / "ErrorLog.log"));

  // Kept until the directory is set, then written before the next line, with its own time.
  now.second = 9;
  ClsData::G_RootPAthpersistentDataPath = save_dir;
  LogMgr::ShowLog("ClsLogo::Start Error=later", true, 1);
  // The held entry keeps 05:06:07, the time of its call, although it is written at 05:06:09.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "2026-03-04 05:06:07::ClsLogo::Start Error=boom",
                            "2026-03-04 05:06:09::ClsLogo::Start Error=later",
                        }));
}

TEST_F(LogMgrTest, AnUnwritableLogIsReportedOnTheConsoleAndTheCallReturns) {
  // Opening a directory for writing as a file fails, so the logger is driven into its failure path
  // without changing permissions.
  std::filesystem::create_directory(Path("ErrorLog.log"));  // a directory in the file's place
  LogMgr::ShowLog("ClsPlay::Start Error=boom", true, 1);
  ASSERT_EQ(console.size(), 2u);
  EXPECT_TRUE(console[1].starts_with("Com01::ShowLog Error=")) << console[1];
}

// CatchAll returns true when the body finishes and false when it throws. The text after the prefix
// is what() for a std::exception, while a thrown int carries no text and gives "unknown failure".
TEST_F(LogMgrTest, CatchAllLogsThePrefixWithTheFailureAndSkipsTheRest) {
  bool rest_ran = false;
  const bool completed = CatchAll("ClsPlayMenu::Start Error=", [&] {
    throw std::runtime_error("no such object");
    rest_ran = true;
  });
  EXPECT_FALSE(completed);
  EXPECT_FALSE(rest_ran);
  EXPECT_TRUE(CatchAll("ClsPlayMenu::Start Error=", [] {}));
  CatchAll("ClsPlayMenu::Update Error=", [] { throw 42; });
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "ClsPlayMenu::Start Error=no such object",
                               "ClsPlayMenu::Update Error=unknown failure",
                           }));
}

TEST_F(LogMgrTest, AMessageWithLineBreaksStaysOneEntry) {
  // Line feed, carriage return and escape must come out as the visible text \n, \r and \x1B.
  // Otherwise the part after the line feed would read as a second entry with a time of its own.
  LogMgr::ShowLog("ClsPlay::Start Error=first\n2026-01-01 00:00:00::forged\r\x1b[2J", true, 1);
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{
                "ClsPlay::Start Error=first\\n2026-01-01 00:00:00::forged\\r\\x1B[2J"});
  LogMgr::ShowLog("ClsPlay::Start Error=" + std::string(10000, 'x'), true, 1);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The time and its separator take 21 characters and the message is over 10000, so a line under
  // 2100 that ends in "..." shows the text was cut.
  EXPECT_LT(lines[1].size(), 2100u);
  EXPECT_TRUE(lines[1].ends_with("xxx...")) << lines[1].substr(lines[1].size() - 10);
}

TEST_F(LogMgrTest, APlantedLinkAtTheLogIsNotFollowed) {
  const std::string outside = (root / "outside.txt").string();
  std::ofstream(outside) << "precious";
  std::filesystem::create_symlink(outside, Path("ErrorLog.log"));
  LogMgr::ShowLog("ClsPlay::Start Error=boom", true, 1);
  std::ifstream in(outside);
  // The link's target must keep its content. The write is refused instead, which gives the second
  // console line checked below.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  ASSERT_EQ(console.size(), 2u);
  EXPECT_TRUE(console[1].starts_with("Com01::ShowLog Error=")) << console[1];
}

}  // namespace
