/*
 * Drives the headless harness through small fixture screens and the play screen, and checks when
 * frames run, where taps land, what a dump holds and what a harness leaves behind. Loading a
 * screen runs one frame, and a tap that lands runs another, so the frame counts below start from
 * there. One fixture writes life-cycle notices to a log shared by the whole process, and another
 * sends its sounds to a recorder. The clock, data path and random numbers are read through
 * platform functions that take no harness.
 */
#include "headless/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "counter_screen.h"
#include "game/game_components.h"
#include "headless/canvas.h"
#include "headless/png_summary.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "support/recording_audio.h"

namespace {

using headless::HarnessOptions;
using headless::HeadlessHarness;

// The list outlives each test, so a fixture that reads it has to clear it first.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records the app's life-cycle notices; its button asks the app to quit.
class Watcher : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override { Log().push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Log().push_back("quit"); }
  void QuitClick() { engine().Quit(); }
};

void RegisterWatcher(engine::ComponentRegistry& registry) {
  registry.Add<Watcher>("Watcher").Handler("QuitClick", &Watcher::QuitClick);
}

HarnessOptions TestScreens() {
  HarnessOptions options;
  options.assetsDir = KOVRA_SOURCE_DIR "/tests/headless/assets";
  return options;
}

class WatchedHarness : public ::testing::Test {
 protected:
  // The log is cleared before the screen loads, so it holds only notices from this test's own
  // screen.
  WatchedHarness() {
    Log().clear();
    game.LoadScreen("Watch");
  }
  HeadlessHarness game{RegisterWatcher, TestScreens()};
};

// The Counter fixture screen, its sounds recorded.
class CounterScreen : public ::testing::Test {
 protected:
  CounterScreen() { game.LoadScreen("Counter"); }
  // Static because it is called while the members are still being initialised.
  static HarnessOptions Options(RecordingAudio& audio) {
    HarnessOptions options = TestScreens();
    options.audio = &audio;
    return options;
  }

  // Declared before the harness that is given its address, so it is built first and destroyed
  // last.
  RecordingAudio audio;
  HeadlessHarness game{RegisterCounter, Options(audio)};
};

TEST_F(CounterScreen, TapsReachTheirHandlersAndTheDumpShowsTheShownTexts) {
  ASSERT_TRUE(game.Tap("BtnCount"));
  ASSERT_TRUE(game.Tap("BtnCount"));
  // The tap must leave the slider above 0.5, since only then does Counter start the music expected
  // below.
  ASSERT_TRUE(game.Tap("SldMusic"));
  EXPECT_EQ(game.Find<engine::Text>("txtCount")->text, "2");
  EXPECT_EQ(audio.calls, (std::vector<RecordingAudio::Call>{{"effect", "AClipBtn", 1},
                                                            {"effect", "AClipBtn", 1},
                                                            {"music", "MenuMusic", 0.6f}}));

  const nlohmann::json dump = game.Dump();
  EXPECT_EQ(dump["screen"], "Counter");
  EXPECT_EQ(dump["texts"]["txtCount"], "2");
  EXPECT_EQ(dump["texts"]["txtCountLabel"], "점수");
}

TEST_F(CounterScreen, TheBackKeyIsHeldForOneFrame) {
  // This runs the frame itself: the component has already seen the key on return, and the key is
  // no longer held.
  game.PressBack();
  EXPECT_EQ(game.Find<engine::Text>("txtStatus")->text, "back key");
  EXPECT_FALSE(game.engine().backKeyHeld());
}

TEST_F(CounterScreen, RoutinesRunOnTheFixedClock) {
  EXPECT_TRUE(game.IsShown("txtBlink"));
  // At 60 frames a second, 0.4 s is 24 frames, after which the routine's first wait is over.
  game.RunFor(Counter::kBlinkSeconds);
  EXPECT_FALSE(game.IsShown("txtBlink"));
  EXPECT_FALSE(game.Dump()["texts"].contains("txtBlink"));
  game.RunFor(Counter::kBlinkSeconds);
  EXPECT_TRUE(game.IsShown("txtBlink"));
  EXPECT_NEAR(game.engine().time(), 49.0 / 60, 1e-9);  // the loading frame and 2 x 24
}

TEST(HeadlessHarness, AScreenshotOfThePlayScreenIsDrawn) {
  headless::HarnessOptions options;
  // A harness takes screenshots only through a writer handed to it in the options.
  options.screenshots = headless::PngScreenshots();
  HeadlessHarness game(RegisterGameComponents, options);
  game.LoadScreen("GamePlay");
  // The picture goes into the harness's own data folder, which is removed with the harness, so
  // nothing is left to clean up.
  const std::string path = game.dataDir() + "/shot.png";
  game.Screenshot(path);
  const headless::PngSummary png = headless::SummarisePng(path);
  EXPECT_EQ(png.width, 1440);
  EXPECT_EQ(png.height, 2560);
  // Panels, tiles and anti-aliased text give hundreds of colours; a blank or
  // text-less frame a handful.
  EXPECT_GT(png.colours, 100u);
}

TEST(HeadlessHarness, TheDumpListsShownTextsAndTheGamesSections) {
  HarnessOptions options = TestScreens();
  options.registerDumps = [](engine::DumpProviders& dumps) {
    dumps.Add("IsPlayMoving", [] { return false; });
    // A provider that returns null gets no section at all, which is why "board" is absent from the
    // expected dump.
    dumps.Add("board", [] { return nullptr; });  // no board lives
  };
  HeadlessHarness withSections(RegisterWatcher, options);
  withSections.LoadScreen("Watch");
  const nlohmann::json expected = {
      {"screen", "Watch"}, {"texts", {{"txtShown", "here"}}}, {"IsPlayMoving", false}};
  nlohmann::json dump = withSections.Dump();
  // The default screen is 1440 by 2560 with its centre at 720, 1280, so a centred box of 100 by
  // 100 starts at 670, 1230.
  EXPECT_EQ(dump["layout"]["txtShown"]["box"], nlohmann::json::parse("[670, 1230, 100, 100]"));
  EXPECT_FALSE(dump["layout"].contains("txtHidden"));
  // With the layout checked and removed, the rest is compared whole, so an unexpected extra
  // section fails too.
  dump.erase("layout");
  EXPECT_EQ(dump, expected);
}

TEST_F(WatchedHarness, TapsOnlyReachShownObjects) {
  EXPECT_FALSE(game.Tap("txtHidden"));
  EXPECT_FALSE(game.Tap("NoSuchObject"));
  // The object exists though it is hidden: a lookup finds it where a tap does not. Asking for a
  // component it lacks gives null.
  EXPECT_NE(game.Find<engine::Text>("txtHidden"), nullptr);
  EXPECT_EQ(game.Find<engine::Button>("txtHidden"), nullptr);
}

TEST_F(WatchedHarness, WhilePausedNoFrameRunsButTheLocalClockGoesOn) {
  const platform::DateTime start = platform::Now();
  // One frame is 1/60 s, or 16.67 ms, shown as 16 whole milliseconds.
  EXPECT_EQ(start, (platform::DateTime{2026, 1, 5, 9, 0, 0, 16}));  // one frame in
  game.RunFor(1);
  game.Pause();
  game.RunFor(600);
  game.Resume();
  // One loading frame and 60 for the first second; the 600 paused seconds add none. The local
  // clock below gains all 601 seconds, ending at 9:10:01.
  EXPECT_EQ(game.engine().clock().frame, 61u);
  EXPECT_EQ(platform::Now(), (platform::DateTime{2026, 1, 5, 9, 10, 1, 16}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WatchedHarness, AQuitAskedForByTheGameEndsTheRun) {
  ASSERT_TRUE(game.Tap("BtnQuit"));
  game.RunFrames(5);
  EXPECT_EQ(Log(), (std::vector<std::string>{"quit"}));
  // The loading frame and the tap's frame; the five asked for after the quit do not run.
  EXPECT_EQ(game.engine().clock().frame, 2u);
  EXPECT_FALSE(game.Tap("BtnQuit"));
}

TEST_F(WatchedHarness, AScreenThatDoesNotLoadIsAnError) {
  EXPECT_THROW(game.LoadScreen("Broken"), headless::ScreenLoadError);
  EXPECT_THROW(game.LoadScreen("Missing"), headless::ScreenLoadError);
  // A failed load leaves the screen that was open in place.
  EXPECT_EQ(game.Dump()["screen"], "Watch");
}

TEST(HeadlessHarness, GivesEachRunAFreshDataDirectoryAndRemovesIt) {
  std::string first;
  {
    HeadlessHarness game(RegisterWatcher, TestScreens());
    first = game.dataDir();
    EXPECT_EQ(platform::PersistentDataPath(), first);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    HeadlessHarness second(RegisterWatcher, TestScreens());
    // Both harnesses are alive here, so their folders must differ even within one process.
    EXPECT_NE(second.dataDir(), first);
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(HeadlessHarness, SeedsTheRandomSource) {
  auto draws = [] {
    HarnessOptions options = TestScreens();
    options.seed = 42;
    // Never used by name, but creating it seeds the random source that the draws below read.
    // Without that, the second call would carry on from the first.
    HeadlessHarness game(RegisterWatcher, options);
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(platform::RandomRange(1, 1000));
    return out;
  };
  EXPECT_EQ(draws(), draws());
}

}  // namespace
