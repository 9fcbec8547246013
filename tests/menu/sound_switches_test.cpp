// The menu's sound and music switches: what they show when they start, and what
// turning them stores and plays, on a fixture screen with the sound manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/register_menu.h"
#include "sound/cls_sound_manager.h"
#include "sound/register_sound.h"
#include "state/cls_data.h"
#include "support/fixture_harness.h"
#include "support/recording_audio.h"

namespace {

// The tests tap or set two sliders on a small screen, then check the sound settings, the knob and
// track pictures and the recorded audio calls. A switch settles at 0 or 1 and writes its flag with
// a volume of 0 or 100, both when it starts and when it is turned. SoundSetting therefore has to
// be filled before LoadScreen, because the switches take their first state from it.
void RegisterComponents(engine::ComponentRegistry& registry) {
  RegisterSoundComponents(registry);
  RegisterMenuComponents(registry);
}

using Call = RecordingAudio::Call;

class SoundSwitchesTest : public ::testing::Test {
 protected:
  SoundSwitchesTest() {
    ClsData::SoundSetting = SoundSettingStru(true, true, 50, 50, 2);
    game.LoadScreen("SoundSwitches");
    // Calls made while the screen loaded are dropped, so a test sees only those it causes.
    audio.calls.clear();
  }

  // Declared before game, which is given its address: members are destroyed in reverse order, so
  // the recorder outlives the harness.
  RecordingAudio audio;
  headless::HeadlessHarness game{RegisterComponents,
                                 FixtureOptions(KOVRA_SOURCE_DIR "/tests/menu/fixtures", &audio)};
};

TEST_F(SoundSwitchesTest, SwitchesShowTheStoredStateWhenTheyStart) {
  // Started with effects on at 50 and music on at 50, but the music slider at 1
  // and the effects slider at 0 in the screen data.
  EXPECT_EQ(game.Find<engine::Slider>("SliderSound")->value(), 1);
  EXPECT_EQ(ClsData::SoundSetting.SoundVolume, 100);
  EXPECT_EQ(game.Find<engine::Image>("Btn")->picture, "knobOn");
  EXPECT_EQ(game.Find<engine::Image>("BG")->picture, "trackOn");

  // The flag and the volume disagree on purpose. The flag decides, and the stored 50 becomes 0.
  ClsData::SoundSetting = SoundSettingStru(true, false, 50, 50, 2);
  game.LoadScreen("SoundSwitches");
  EXPECT_EQ(game.Find<engine::Slider>("SliderMusic")->value(), 0);
  EXPECT_EQ(ClsData::SoundSetting.BgmVolume, 0);
  EXPECT_FALSE(ClsData::SoundSetting.BgmEffect);
  EXPECT_EQ(game.Find<engine::Image>("MusicKnob")->picture, "knobOff");
  EXPECT_EQ(game.Find<engine::Image>("MusicTrack")->picture, "trackOff");
}

TEST_F(SoundSwitchesTest, TurningTheEffectsSwitchStoresItAndTheNextEffectFollows) {
  ASSERT_TRUE(game.Tap("SliderSound"));
  EXPECT_FALSE(ClsData::SoundSetting.SoundEffect);
  EXPECT_EQ(ClsData::SoundSetting.SoundVolume, 0);
  EXPECT_EQ(game.Find<engine::Image>("Btn")->picture, "knobOff");
  ClsSoundManager::Play("AClipBtn");
  // With effects off no call is made at all, not even a silent one.
  EXPECT_TRUE(audio.calls.empty());

  ASSERT_TRUE(game.Tap("SliderSound"));
  EXPECT_TRUE(ClsData::SoundSetting.SoundEffect);
  EXPECT_EQ(ClsData::SoundSetting.SoundVolume, 100) << "not the stored 50";
  EXPECT_EQ(game.Find<engine::Image>("BG")->picture, "trackOn");
  ClsSoundManager::Play("AClipBtn");
  // Exactly one call: the effect asked for while the switch was off is not played late.
  EXPECT_EQ(audio.calls, (std::vector<Call>{{"effect", "btn", 1}}));
}

TEST_F(SoundSwitchesTest, OnlyASliderValueOfExactlyOneCountsAsOn) {
  auto* music = game.Find<engine::Slider>("SliderMusic");
  // Half way is not 1, so it counts as off, and the slider itself is moved back to 0.
  music->SetValue(0.5f);
  EXPECT_FALSE(ClsData::SoundSetting.BgmEffect);
  EXPECT_EQ(ClsData::SoundSetting.BgmVolume, 0);
  EXPECT_EQ(music->value(), 0) << "the switch snaps to off";
  EXPECT_EQ(ClsData::SoundSetting.SoundVolume, 100) << "the effects switch is untouched";

  music->SetValue(1);
  EXPECT_TRUE(ClsData::SoundSetting.BgmEffect);
  EXPECT_EQ(ClsData::SoundSetting.BgmVolume, 100);
}

}  // namespace
