// The one way the game makes sound: effects named by their clip name, and music
// of two kinds. It lives for the whole run, across every screen.
//
// Callers reach it through the instance slot, which is empty until the first
// screen holding the manager has woken. Use the class-wide `Play`, which plays
// through the slot and does nothing when it is empty:
//
//   ClsSoundManager::Play("AClipBtn");
//
// Screen-data props: "AClipBtn", "AClipClose", "AClipPop", "AClipLose" (the clip
// each field plays; absent or empty means no clip), "backgroundMusic" and
// "playMusic" (lists of music tracks; entries 0 and 1 are used).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

class ClsSoundManager : public engine::Component, public engine::InstanceSlot<ClsSoundManager> {
 public:
  // The effects player: every effect it starts plays at its volume, over the others.
  struct EffectPlayer {
    float volume = 1;
  };
  // The music player: holds one track; empty until a track is chosen.
  struct MusicPlayer {
    std::string track;
    float volume = 1;
  };

  // The music kinds of the main menu and of the play screen.
  static constexpr std::int32_t kMenuMusic = 1;
  static constexpr std::int32_t kPlayMusic = 2;

  // Button and confirm press.
  std::string AClipBtn;
  // A popup closes.
  std::string AClipClose;
  // A popup opens.
  std::string AClipPop;
  // A press that is refused.
  std::string AClipLose;
  // Music of kind 1.
  std::vector<std::string> backgroundMusic;
  // Music of kind 2.
  std::vector<std::string> playMusic;
  EffectPlayer audioSourceEffect;
  MusicPlayer audioSourceBgm;

  // Claims the slot, moves the manager to the objects that outlive screens and
  // reads its clips and tracks.
  void Awake() override;

  // Plays the effect `sound` ("AClipBtn", "AClipClose", "AClipPop", "AClipLose",
  // or one of the board's clips of sound_bank.h) under the effect settings.
  void PlaySound(std::string_view sound);
  // Chooses a track of `kind_` (1 menu music, 2 play music, 3 hold a track
  // without playing) and applies the music settings.
  void StartMusic(std::int32_t kind_);
  // Stops the music player; it keeps its track.
  void StopMusic();

  // Plays `sound` on the manager in the slot; nothing when the slot is empty.
  static void Play(std::string_view sound) {
    if (instance) instance->PlaySound(sound);
  }

  // A stored volume (0, 50 or 100) as a player's volume: 0..1, above 1 counts as 1.
  static float PlayerVolume(float stored);

 private:
  const std::string* Clip(std::string_view sound) const;
};
