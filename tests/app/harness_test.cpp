/*
 * Drives HeadlessHarness in process: loads a screen, acts on it through taps, the back key, pauses
 * or simulated time, then compares found components, the JSON dump or recorded notices with exact
 * expectations. The demo tests register the app's own components, while most of the others use the
 * small Watcher component and the test assets. Loading a screen already runs one frame, and a tap
 * runs another, so the expected frame counts and clock times include these.
 */
#include "headless/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "headless/png_summary.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace {

using headless::HarnessOptions;
using headless::HeadlessHarness;

// Remembers every sound the game asked for.
class RecordingAudio : public engine::AudioOutput {
 public:
  void PlayEffect(const std::string& clip, float) override { effects.push_back(clip); }
  void PlayMusic(const std::string& track, float) override { music = track; }
  void StopMusic() override { music.clear(); }
  bool MusicPlaying() const override { return !music.empty(); }

  std::vector<std::string> effects;
  // An empty name stands for no music: StopMusic clears it and MusicPlaying tests for it.
  std::string music;
};

// One log for the whole process, because the registry creates the Watcher objects and the tests
// need a place outside them to read from. It outlives each test, so WatchedHarness empties it.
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
  options.assetsDir = KOVRA_SOURCE_DIR "/tests/app/assets";
  return options;
}

class WatchedHarness : public ::testing::Test {
 protected:
  WatchedHarness() {
    // The member `game` is built before this body runs, so clearing here also drops anything
    // logged during its construction; it must come before the load.
    Log().clear();
    game.LoadScreen("Watch");
  }
  HeadlessHarness game{RegisterWatcher, TestScreens()};
};

TEST(DemoScreen, TapsReachTheirHandlersAndTheDumpShowsTheShownTexts) {
  RecordingAudio audio;
  HarnessOptions options;
  // The harness gets a bare pointer; `audio` is declared first and so is destroyed after the
  // harness that uses it.
  options.audio = &audio;
  HeadlessHarness game(app::RegisterComponents, options);
  game.LoadScreen("Demo");
  ASSERT_TRUE(game.Tap("BtnTap"));
  ASSERT_TRUE(game.Tap("BtnTap"));
  ASSERT_TRUE(game.Tap("SldMusic"));
  EXPECT_EQ(game.Find<engine::Text>("txtScore")->text, "2");
  // Two entries for three taps: the tap on SldMusic starts the music but asks for no effect.
  EXPECT_EQ(audio.effects, (std::vector<std::string>{"AClipBtn", "AClipBtn"}));
  EXPECT_EQ(audio.music, "MenuMusic");

  const nlohmann::json dump = game.Dump();
  EXPECT_EQ(dump["screen"], "Demo");
  EXPECT_EQ(dump["texts"]["txtScore"], "2");
  EXPECT_EQ(dump["texts"]["txtScoreLabel"], "점수");
  EXPECT_EQ(dump["texts"]["txtMusic"], "on");
}

TEST(DemoScreen, TheBackKeyIsHeldForOneFrame) {
  HeadlessHarness game(app::RegisterComponents);
  game.LoadScreen("Demo");
  game.PressBack();
  EXPECT_EQ(game.Find<engine::Text>("txtStatus")->text, "back key");
  // The handler has seen the key by the time PressBack returns, and the key is already released,
  // so a later frame cannot take it for a second press.
  EXPECT_FALSE(game.engine().backKeyHeld());
}

TEST(DemoScreen, RoutinesRunOnTheFixedClock) {
  HeadlessHarness game(app::RegisterComponents);
  game.LoadScreen("Demo");
  EXPECT_TRUE(game.IsShown("txtBlink"));
  game.RunFor(0.4);
  EXPECT_FALSE(game.IsShown("txtBlink"));
  EXPECT_FALSE(game.Dump()["texts"].contains("txtBlink"));
  game.RunFor(0.4);
  EXPECT_TRUE(game.IsShown("txtBlink"));
  // One frame from the load plus two runs of 0.4 s at 60 frames a second: 1 + 24 + 24 = 49 frames.
  EXPECT_NEAR(game.engine().time(), 49.0 / 60, 1e-9);
}

TEST(DemoScreen, AScreenshotIsDrawn) {
  HeadlessHarness game(app::RegisterComponents);
  game.LoadScreen("Demo");
  // The picture goes into the harness's own data directory, which is removed together with the
  // harness.
  const std::string path = game.dataDir() + "/shot.png";
  game.Screenshot(path);
  const headless::PngSummary png = headless::SummarisePng(path);
  EXPECT_EQ(png.width, 1440);
  EXPECT_EQ(png.height, 2560);
  // Panels, pictures and anti-aliased text give hundreds of colours; a blank or
  // text-less frame a handful.
  EXPECT_GT(png.colours, 100u);
}

TEST(HeadlessHarness, TheDumpListsShownTextsAndTheGamesSections) {
  HarnessOptions options = TestScreens();
  options.registerDumps = [](headless::DumpProviders& dumps) {
    dumps.Add("IsPlayMoving", [] { return false; });
    dumps.Add("board", [] { return nullptr; });  // no board lives
  };
  HeadlessHarness withSections(RegisterWatcher, options);
  withSections.LoadScreen("Watch");
  const nlohmann::json expected = {
      {"screen", "Watch"}, {"texts", {{"txtShown", "here"}}}, {"IsPlayMoving", false}};
  // Compares the whole object, so an extra key fails too: the hidden text must be absent, and so
  // must the "board" section whose provider gave null, while a section holding false stays.
  EXPECT_EQ(withSections.Dump(), expected);
}

TEST_F(WatchedHarness, TapsOnlyReachShownObjects) {
  EXPECT_FALSE(game.Tap("txtHidden"));
  EXPECT_FALSE(game.Tap("NoSuchObject"));
  // Find, unlike Tap, also reaches hidden objects, but it gives null when the named object lacks
  // the requested component, as the next check shows for Button.
  EXPECT_NE(game.Find<engine::Text>("txtHidden"), nullptr);
  EXPECT_EQ(game.Find<engine::Button>("txtHidden"), nullptr);
}

TEST_F(WatchedHarness, WhilePausedNoFrameRunsButTheLocalClockGoesOn) {
  const platform::DateTime start = platform::Now();
  EXPECT_EQ(start, (platform::DateTime{2026, 1, 5, 9, 0, 0, 16}));  // one frame in
  game.RunFor(1);
  game.Pause();
  game.RunFor(600);
  game.Resume();
  // 1 frame from the load + 60 from RunFor(1) = 61; the 600 paused seconds add none.
  EXPECT_EQ(game.engine().clock().frame, 61u);
  // The start at 9:00:00.016 plus 1 s of running and 600 s of pause gives 9:10:01.016.
  EXPECT_EQ(platform::Now(), (platform::DateTime{2026, 1, 5, 9, 10, 1, 16}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WatchedHarness, AQuitAskedForByTheGameEndsTheRun) {
  ASSERT_TRUE(game.Tap("BtnQuit"));
  game.RunFrames(5);
  EXPECT_EQ(Log(), (std::vector<std::string>{"quit"}));
  // The load ran frame 1 and the tap frame 2; after the quit the five requested frames do not run,
  // and further taps are refused.
  EXPECT_EQ(game.engine().clock().frame, 2u);
  EXPECT_FALSE(game.Tap("BtnQuit"));
}

TEST_F(WatchedHarness, AScreenThatDoesNotLoadIsAnError) {
  EXPECT_THROW(game.LoadScreen("Broken"), headless::ScreenLoadError);
  EXPECT_THROW(game.LoadScreen("Missing"), headless::ScreenLoadError);
  // A failed load leaves the earlier screen in place, so the harness remains usable after the
  // exception.
  EXPECT_EQ(game.Dump()["screen"], "Watch");
}

TEST(HeadlessHarness, GivesEachRunAFreshDataDirectoryAndRemovesIt) {
  std::string first;
  {
    HeadlessHarness game(RegisterWatcher, TestScreens());
    first = game.dataDir();
    EXPECT_EQ(platform::PersistentDataPath(), first);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    // Made while the first harness is still alive, so the two directories have to differ. The
    // process-wide data path is checked before this, while it can only mean the first one.
    HeadlessHarness second(RegisterWatcher, TestScreens());
    EXPECT_NE(second.dataDir(), first);
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(HeadlessHarness, SeedsTheRandomSource) {
  // Each call builds a new harness with the same seed, so the two lists match only if construction
  // restarts the random sequence instead of continuing it.
  auto draws = [] {
    HarnessOptions options = TestScreens();
    options.seed = 42;
    HeadlessHarness game(RegisterWatcher, options);
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(platform::RandomRange(1, 1000));
    return out;
  };
  EXPECT_EQ(draws(), draws());
}

}  // namespace
