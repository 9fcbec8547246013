// Sound whose device comes up after the first frame: probing the audio drivers
// can take a tenth of a second, which the first picture should not wait for.
// Silent until a device is attached; the music asked for meanwhile carries over.
#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"

namespace sdl {

class DeferredAudio : public engine::AudioOutput {
 public:
  // From now on every call goes to `output` (null: stays silent); the music asked
  // for so far starts on it.
  void Attach(std::unique_ptr<engine::AudioOutput> output);

  void PlayEffect(const std::string& clip, float volume) override;
  void PlayMusic(const std::string& track, float volume) override;
  void StopMusic() override;
  bool MusicPlaying() const override;

 private:
  std::unique_ptr<engine::AudioOutput> output_;
  std::string track_;  // asked for before a device was attached; empty: none
  float volume_ = 1;
};

}  // namespace sdl
