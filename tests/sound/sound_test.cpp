/*
 * Loads a fixture screen with a sound manager in it, drives the manager directly or through its
 * static Play, and compares the calls that reach a recording audio device with the expected ones.
 * What is played depends on the shared ClsData::SoundSetting, which the tests change before a
 * call, and on the clip and track names the manager holds. The manager is reached through a static
 * slot that loading the screen fills, so the fixture reads the slot only after the load. The call
 * log is cleared at that point, and again within tests, so that a comparison sees only the calls
 * under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sound/cls_sound_manager.h"
#include "sound/register_sound.h"
#include "state/cls_data.h"
#include "support/fixture_harness.h"
#include "support/recording_audio.h"

namespace {

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    ClsData::SoundSetting = SoundSettingStru(true, true, 50, 50, 2);
    game.LoadScreen("SoundTest");
    manager = ClsSoundManager::instance;
    audio.calls.clear();
  }

  // The harness options hold a pointer to this recorder, so it must be declared before `game`: it
  // is then built first and destroyed last.
  RecordingAudio audio;
  headless::HeadlessHarness game{RegisterSoundComponents,
                                 FixtureOptions(KOVRA_SOURCE_DIR "/tests/sound/fixtures", &audio)};
  ClsSoundManager* manager = nullptr;
};

using Call = RecordingAudio::Call;

// This is a plain TEST because the fixture would load a screen and fill the slot. The first check
// also catches a manager left behind by an earlier test.
TEST(SoundManagerSlot, PlayingThroughAnEmptySlotDoesNothing) {
  ASSERT_EQ(ClsSoundManager::instance, nullptr);
  ClsSoundManager::Play("AClipBtn");
}

TEST_F(SoundTest, EffectsFollowTheSettingsAndTheClipName) {
  struct Case {
    const char* scene;
    bool soundEffect;
    float soundVolume;
    std::string sound;
    std::vector<Call> played;
    // Starting from 0.25, a value that no case sets, tells an untouched volume from one that was
    // set. With effects off it stays 0.25, while an unknown name at stored volume 50 still moves
    // it to 1.
    float volumeAfter;  // the effects player's volume; it starts at 0.25
  };
  const std::vector<Case> cases = {
      {"effects off: no sound, volume untouched", false, 100, "AClipBtn", {}, 0.25f},
      {"stored 50 plays at full volume", true, 50, "AClipBtn", {{"effect", "btn", 1}}, 1},
      {"stored 100 plays at full volume", true, 100, "AClipPop", {{"effect", "pop", 1}}, 1},
      {"stored 0 plays silently", true, 0, "AClipClose", {{"effect", "close", 0}}, 0},
      {"refused press", true, 100, "AClipLose", {{"effect", "lose", 1}}, 1},
      {"unknown name sets the volume only", true, 50, "AClipWin", {}, 1},
      {"names are case-sensitive", true, 0, "aclipbtn", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ClsData::SoundSetting.SoundEffect = c.soundEffect;
    ClsData::SoundSetting.SoundVolume = c.soundVolume;
    manager->audioSourceEffect.volume = 0.25f;
    audio.calls.clear();
    manager->PlaySound(c.sound);
    EXPECT_EQ(audio.calls, c.played);
    EXPECT_FLOAT_EQ(manager->audioSourceEffect.volume, c.volumeAfter);
  }
}

TEST_F(SoundTest, EffectsOverlapAndAClipTheScreenDataLeavesOutPlaysNothing) {
  ClsSoundManager::Play("AClipBtn");
  ClsSoundManager::Play("AClipPop");
  // Emptying the clip's name gives the state of a screen that leaves it out. The log then holds
  // the two earlier effects with no stop between them.
  manager->AClipLose.clear();
  ClsSoundManager::Play("AClipLose");
  EXPECT_EQ(audio.calls, (std::vector<Call>{{"effect", "btn", 1}, {"effect", "pop", 1}}));
}

TEST_F(SoundTest, TheFirstManagerOutlivesItsScreenAndKeepsTheSlot) {
  game.LoadScreen("SoundTestNext");
  // The slot is checked before `manager` is used again, since the pointer would dangle if the
  // screen change had destroyed the object.
  ASSERT_EQ(ClsSoundManager::instance, manager);
  EXPECT_EQ(manager->node().parent()->name(), "(persistent)");
  ClsSoundManager::Play("AClipBtn");
  EXPECT_EQ(audio.calls, (std::vector<Call>{{"effect", "btn", 1}}));
}

TEST_F(SoundTest, MusicFollowsTheKindRules) {
  ClsData::SoundSetting.BgmEffect = false;
  manager->StartMusic(1);
  EXPECT_TRUE(audio.calls.empty());
  EXPECT_TRUE(manager->audioSourceBgm.track.empty());

  ClsData::SoundSetting.BgmEffect = true;
  // Volume 0 shows that kind 3 sets the player's volume as well as its track, though it starts
  // nothing.
  ClsData::SoundSetting.BgmVolume = 0;
  manager->StartMusic(3);
  EXPECT_TRUE(audio.calls.empty()) << "kind 3 only chooses a track";
  const std::string held = manager->audioSourceBgm.track;
  EXPECT_TRUE(held == "menu1" || held == "menu2") << held;
  EXPECT_FLOAT_EQ(manager->audioSourceBgm.volume, 0);
  // "held" is neither of the menu tracks, so it can survive the second call only if kind 3 leaves
  // a chosen track alone.
  manager->audioSourceBgm.track = "held";
  manager->StartMusic(3);
  EXPECT_EQ(manager->audioSourceBgm.track, "held") << "kind 3 keeps a track it holds";

  ClsData::SoundSetting.BgmVolume = 50;
  manager->StartMusic(2);
  ASSERT_EQ(audio.calls.size(), 1u);
  EXPECT_EQ(audio.calls[0].what, "music");
  EXPECT_TRUE(audio.calls[0].clip == "play1" || audio.calls[0].clip == "play2");
  EXPECT_FLOAT_EQ(audio.calls[0].volume, 1);
  EXPECT_EQ(manager->audioSourceBgm.track, audio.calls[0].clip);

  audio.calls.clear();
  // These kinds must leave no trace, so the log holds nothing but the entry from StopMusic.
  for (int kind : {0, 4, -1}) manager->StartMusic(kind);
  manager->StopMusic();
  EXPECT_EQ(audio.calls, (std::vector<Call>{{"stop", "", 0}}));
  EXPECT_FALSE(manager->audioSourceBgm.track.empty()) << "stopping keeps the track";
}

TEST_F(SoundTest, MusicPicksEitherTrackOfItsKind) {
  // The pick varies from call to call. If both tracks are equally likely, 40 picks miss one of
  // them about twice in 2^40 runs. Clips of all logged calls are gathered, so a stop, logged with
  // an empty clip, would break the comparison too.
  std::set<std::string> heard;
  for (int i = 0; i < 40; ++i) manager->StartMusic(1);
  for (const Call& c : audio.calls) heard.insert(c.clip);
  EXPECT_EQ(heard, (std::set<std::string>{"menu1", "menu2"}));
}

}  // namespace
