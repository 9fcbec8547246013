/*
 * Turns effect names and music kinds into calls on the engine's audio, under the stored sound
 * settings. Awake must run first, because it fills the clip and track fields from the screen data.
 * PlaySound and StartMusic read the settings anew, so a changed switch or volume counts from the
 * next call.
 */
#include "sound/cls_sound_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "platform/system.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"

namespace {

// An index past the end gives an empty string, which StartMusic takes as no track. `index` must
// not be negative.
std::string TrackAt(const std::vector<std::string>& tracks, int index) {
  return index < static_cast<int>(tracks.size()) ? tracks[index] : std::string();
}

}  // namespace

void ClsSoundManager::Awake() {
  // A manager that does not get the slot stops here, with its fields empty and without being kept
  // across screens.
  if (!ClaimInstance()) return;
  engine().DontDestroyOnLoad(node());
  if (!props().is_object()) return;
  AClipBtn = props().value("AClipBtn", "");
  AClipClose = props().value("AClipClose", "");
  AClipPop = props().value("AClipPop", "");
  AClipLose = props().value("AClipLose", "");
  backgroundMusic = props().value("backgroundMusic", std::vector<std::string>{});
  playMusic = props().value("playMusic", std::vector<std::string>{});
}

void ClsSoundManager::PlaySound(std::string_view sound) {
  const SoundSettingStru& setting = ClsData::SoundSetting;
  if (!setting.SoundEffect) return;
  audioSourceEffect.volume = PlayerVolume(setting.SoundVolume);
  const std::string* clip = Clip(sound);
  if (clip && !clip->empty()) engine().audio().PlayEffect(*clip, audioSourceEffect.volume);
}

const std::string* ClsSoundManager::Clip(std::string_view sound) const {
  if (sound == "AClipBtn") return &AClipBtn;
  if (sound == "AClipClose") return &AClipClose;
  if (sound == "AClipPop") return &AClipPop;
  if (sound == "AClipLose") return &AClipLose;
  // The board's clips need no screen data: each plays under its own name.
  const std::vector<std::string>& board = sound::BoardClipNames();
  const auto it = std::find(board.begin(), board.end(), sound);
  // The pointer outlives this call because the list is a static one that is never changed once
  // built.
  return it == board.end() ? nullptr : &*it;
}

void ClsSoundManager::StartMusic(std::int32_t kind_) {
  const SoundSettingStru& setting = ClsData::SoundSetting;
  if (!setting.BgmEffect) return;
  // Drawn for every kind, so that the shared random source advances alike.
  const int r = platform::RandomRange(0, 1);
  if (kind_ < 1 || kind_ > 3) return;
  audioSourceBgm.volume = PlayerVolume(setting.BgmVolume);
  // Kind 3 keeps a track chosen earlier and draws one only when none is held.
  if (kind_ == 3) {
    if (audioSourceBgm.track.empty()) audioSourceBgm.track = TrackAt(backgroundMusic, r);
    return;
  }
  const std::string track = TrackAt(kind_ == 1 ? backgroundMusic : playMusic, r);
  // NOTE: screen data with fewer than two tracks of a kind leaves the player as it is.
  if (track.empty()) return;
  audioSourceBgm.track = track;
  engine().audio().PlayMusic(track, audioSourceBgm.volume);
}

void ClsSoundManager::StopMusic() {
  engine().audio().StopMusic();
}

float ClsSoundManager::PlayerVolume(float stored) {
  return std::clamp(stored, 0.0f, 1.0f);
}
