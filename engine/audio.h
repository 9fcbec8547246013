// The sound output the game plays through: one-shot effects that may overlap and
// one music track at a time. Volumes are 0..1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The game's sounds, for an output that plays sound files: the WAV file of each
// effect clip and music track, by the name the game plays it under.
struct SoundFiles {
  // The effect clips, loaded when the output opens.
  std::vector<std::string> effects;
  // The WAV file of an effect clip or music track; empty for an unknown name
  // (by default every name is unknown).
  std::function<std::vector<std::uint8_t>(const std::string& name)> wav = [](const std::string&) {
    return std::vector<std::uint8_t>{};
  };
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays the effect clip of that name once, over whatever already plays.
  virtual void PlayEffect(const std::string& clip, float volume) = 0;
  // Starts the music track of that name from its beginning, looping.
  virtual void PlayMusic(const std::string& track, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual bool MusicPlaying() const = 0;
};

// The output of a machine without an audio device: every call is accepted and
// nothing is heard.
class SilentAudio : public AudioOutput {
 public:
  void PlayEffect(const std::string&, float) override {}
  void PlayMusic(const std::string&, float) override { playing_ = true; }
  void StopMusic() override { playing_ = false; }
  bool MusicPlaying() const override { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace engine
