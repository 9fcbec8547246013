// Sound through SDL2_mixer: overlapping one-shot effects on mixer channels and
// one looping music track, from the sound files the game hands over. The mixer
// library is opened only once a sound device has opened (mixer_library.h,
// sound_probe.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio.h"
#include "sdl/mixer_library.h"
#include "sdl/sound_probe.h"

namespace sdl {

class MixerAudio : public engine::AudioOutput {
 public:
  // Opens the audio device and loads the effect clips of `sounds` once `probe`
  // has found a device; null, after one line on the console saying why, when
  // there is none.
  static std::unique_ptr<MixerAudio> Open(const engine::SoundFiles& sounds,
                                          const SoundProbe& probe = SoundDeviceOpens);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void PlayEffect(const std::string& clip, float volume) override;
  // A track's file is made the first time it is asked for.
  void PlayMusic(const std::string& track, float volume) override;
  void StopMusic() override;
  bool MusicPlaying() const override;

 private:
  struct Track {
    std::vector<std::uint8_t> wav;  // Mix_Music reads from it while playing
    Mix_Music* music = nullptr;
  };
  MixerAudio(const MixerLibrary& mixer, const engine::SoundFiles& sounds)
      : mix_(mixer), sounds_(sounds) {}
  Track* LoadTrack(const std::string& name);

  const MixerLibrary& mix_;
  engine::SoundFiles sounds_;
  std::map<std::string, Mix_Chunk*> effects_;
  std::map<std::string, Track> tracks_;
  std::set<std::string> unknownTracks_;
};

}  // namespace sdl
