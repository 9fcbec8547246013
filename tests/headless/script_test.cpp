/*
 * Tests scripts in two stages: text is parsed into commands that remember their line, then the
 * commands run on a live session. The parsing tests need no engine and pin down both the accepted
 * grammar and the wording of the errors. The run tests share a fixture that keeps the error text,
 * and they judge a run by its return code, frame count and dumps. A bad line throws while parsing,
 * whereas a command that fails during the run writes a message and ends the script with 1.
 */
#include "headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "counter_screen.h"
#include "headless/script_runner.h"
#include "headless/session.h"
#include "support/temp_dir.h"

namespace {

using headless::ParseScript;
using headless::ScriptCommand;
using headless::ScriptError;
using Kind = ScriptCommand::Kind;

// The sample also covers a comment after a command, doubled spaces, a Windows line ending, a zero
// wait and an upper-case file ending.
TEST(Script, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const std::string text =
      "# a sample run\n"
      "\n"
      "wait 1.5   # settle\n"
      "tap  BtnPlay\n"
      "back\r\n"
      "pause\n"
      "wait 0\n"
      "resume\n"
      "screenshot out/menu.PNG\n"
      "dump state.json\n"
      "sync\n"
      "quit\n";
  const std::vector<ScriptCommand> commands = ParseScript(text);
  const std::vector<std::tuple<Kind, int, double, std::string>> expected = {
      {Kind::kWait, 3, 1.5, ""},
      {Kind::kTap, 4, 0, "BtnPlay"},
      {Kind::kBack, 5, 0, ""},
      {Kind::kPause, 6, 0, ""},
      {Kind::kWait, 7, 0, ""},
      {Kind::kResume, 8, 0, ""},
      {Kind::kScreenshot, 9, 0, "out/menu.PNG"},
      {Kind::kDump, 10, 0, "state.json"},
      {Kind::kSync, 11, 0, ""},
      {Kind::kQuit, 12, 0, ""}};
  ASSERT_EQ(commands.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [kind, line, seconds, argument] = expected[i];
    EXPECT_EQ(commands[i].kind, kind) << "command " << i;
    EXPECT_EQ(commands[i].line, line) << "command " << i;
    // Exact comparison is sound here, since 1.5 and 0 have exact binary forms.
    EXPECT_EQ(commands[i].seconds, seconds) << "command " << i;
    EXPECT_EQ(commands[i].argument, argument) << "command " << i;
  }
}

TEST(Script, ABadLineIsAnErrorNamingItsLine) {
  struct Case {
    std::string line;
    std::string says;
  };
  // The numbers probe each way a wait can be wrong: trailing letters, values that are not finite,
  // finite ones far too large, and 86400.5, just past the limit. A nan compares false with both
  // ends of a range, so it needs its own case.
  const std::vector<Case> cases = {{"wait", "'wait' needs a number"},
                                   {"wait -1", "'wait' needs a number"},
                                   {"wait 2s", "not '2s'"},
                                   {"wait nan", "not 'nan'"},
                                   {"wait inf", "not 'inf'"},
                                   {"wait 1e308", "from 0 to 86400, not '1e308'"},
                                   {"wait 3e7", "not '3e7'"},
                                   {"wait 86400.5", "not '86400.5'"},
                                   {"wait 1 2", "not '1 2'"},
                                   {"tap", "'tap' needs the name"},
                                   {"screenshot shot.jpg", "ending in .png"},
                                   {"screenshot", "ending in .png"},
                                   {"dump", "'dump' needs a file"},
                                   {"back twice", "'back' takes nothing"},
                                   {"quit now", "'quit' takes nothing"},
                                   {"sync 2", "'sync' takes nothing"},
                                   {"jump 3", "unknown command 'jump'"},
                                   {"Wait 1", "unknown command 'Wait'"}};
  for (const Case& c : cases) {
    // Good lines, a comment and a blank line first: the error must count them all.
    const std::string text = "wait 1\n# comment\n\n" + c.line + "\ntap BtnPlay\n";
    try {
      ParseScript(text);
      // Not fatal, so the remaining cases still run after one is wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 4) << c.line;
      EXPECT_NE(std::string(e.what()).find("line 4: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(Script, AMissingFileOrAFolderIsAnError) {
  const TempDir dir;
  EXPECT_THROW(headless::ReadScriptFile(dir / "missing/script.txt"), ScriptError);
  // On Linux a folder can be opened like a file and fail only when read, so a check of the opening
  // alone would miss it.
  EXPECT_THROW(headless::ReadScriptFile(dir.path()), ScriptError);
}

// A script run on the Counter fixture screen.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    // The session already exists at this point, but components are created when a screen loads, so
    // registering has to come before the load.
    RegisterCounter(registry);
    session.LoadScreen("Counter");
  }
  int Run(const std::string& text) {
    return headless::RunScript(session, ParseScript(text), "run.txt", errors);
  }
  // Returns only the shown texts. A dump that was never written makes the parse throw, which fails
  // the test.
  nlohmann::json Dumped(const std::string& file) {
    return nlohmann::json::parse(std::ifstream(dir / file))["texts"];
  }

  TempDir dir;
  engine::ComponentRegistry registry;
  // These options hold no screenshot writer, which the screenshot test below depends on.
  headless::Session session{
      registry,
      {{KOVRA_SOURCE_DIR "/tests/headless/assets", 1440, 2560}, nullptr, {2026, 1, 5}, {}, {}}};
  std::ostringstream errors;
};

TEST_F(ScriptRun, EachTapRunsAFrameAndTheAppQuitsAtTheEnd) {
  // The / binds tighter than the +, so each file path is complete before it is joined to the
  // script text.
  const std::string script = "tap BtnCount\ntap BtnCount\nback\ndump " + dir / "back.json" +
                             "\npause\nwait 5\ndump " + dir / "paused.json" +
                             "\nresume\nwait 0.5\n";
  EXPECT_EQ(Run(script), 0) << errors.str();
  // One frame for loading, three for the two taps and the back key, and 30 for the last half
  // second. The five paused seconds add none.
  EXPECT_EQ(session.engine().clock().frame, 1u + 3 + 30);  // no frames while paused
  // The script has no quit command, so reaching its end must close the app.
  EXPECT_TRUE(session.ended());
  EXPECT_EQ(Dumped("back.json")["txtCount"], "2");
  EXPECT_EQ(Dumped("back.json")["txtStatus"], "back key");
  EXPECT_EQ(Dumped("paused.json")["txtStatus"], "paused");
}

// The failed tap ends the run with 1, so the button tap after it never happens and the count stays
// at 0. The session can still be dumped afterwards.
TEST_F(ScriptRun, ATapOfAnObjectNotShownStopsTheScript) {
  // The blinking text is hidden from 0.4 s to 0.8 s.
  EXPECT_EQ(Run("wait 0.45\ntap txtBlink\ntap BtnCount\n"), 1);
  EXPECT_EQ(errors.str(), "kovra: run.txt, line 2: no shown object named 'txtBlink' to tap\n");
  EXPECT_EQ(session.Dump()["texts"]["txtCount"], "0");
}

TEST_F(ScriptRun, QuitEndsTheScript) {
  // Stopping on quit counts as success, hence 0, although a command is left over.
  EXPECT_EQ(Run("quit\ntap BtnCount\n"), 0);
  EXPECT_EQ(session.Dump()["texts"]["txtCount"], "0");
}

TEST_F(ScriptRun, AScreenshotWithoutAWriterIsAnErrorNamingTheLine) {
  // The line parses without trouble; the lack of a writer shows only when the command runs, after
  // the tap before it has been carried out.
  EXPECT_EQ(Run("tap BtnCount\nscreenshot " + dir / "shot.png" + "\n"), 1);
  EXPECT_EQ(errors.str(), "kovra: run.txt, line 2: this program cannot take screenshots\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
