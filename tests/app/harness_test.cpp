#include "headless/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "platform/clock.h"
#include "headless/png_summary.h"
#include "platform/system.h"

namespace {

// Remembers every sound the game asked for.
class RecordingAudio : public engine::AudioOutput {
 public:
  void PlayEffect(const std::string& clip, float) override { effects.push_back(clip); }
  void PlayMusic(const std::string& track, float) override { music = track; }
  void StopMusic() override { music.clear(); }
  bool MusicPlaying() const override { return !music.empty(); }

  std::vector<std::string> effects;
  std::string music;
};

headless::HarnessOptions WithAudio(RecordingAudio& audio) {
  headless::HarnessOptions options;
  options.audio = &audio;
  return options;
}

TEST(HeadlessHarness, TapsReachTheirHandlersAndTheDumpShowsTheShownTexts) {
  RecordingAudio audio;
  headless::HeadlessHarness game(app::RegisterComponents, WithAudio(audio));
  game.LoadScreen("Demo");
  ASSERT_TRUE(game.Tap("BtnTap"));
  ASSERT_TRUE(game.Tap("BtnTap"));
  EXPECT_EQ(game.Find<engine::Text>("txtScore")->text, "2");
  EXPECT_EQ(audio.effects, (std::vector<std::string>{"AClipBtn", "AClipBtn"}));

  const nlohmann::json dump = game.Dump();
  EXPECT_EQ(dump["screen"], "Demo");
  EXPECT_EQ(dump["texts"]["txtScore"], "2");
  EXPECT_EQ(dump["texts"]["txtScoreLabel"], "점수");
}

TEST(HeadlessHarness, AScreenshotIsDrawn) {
  headless::HeadlessHarness game(app::RegisterComponents);
  game.LoadScreen("Demo");
  const std::string path = game.dataDir() + "/shot.png";
  game.Screenshot(path);
  const headless::PngSummary png = headless::SummarisePng(path);
  EXPECT_EQ(png.width, 1440);
  EXPECT_EQ(png.height, 2560);
  EXPECT_GT(png.colours, 20u);
  std::filesystem::copy_file(path, "/tmp/kovra_demo.png", std::filesystem::copy_options::overwrite_existing);
}
}  // namespace
