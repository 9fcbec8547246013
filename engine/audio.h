// The sound output the game plays through: one-shot effects that may overlap and
// one music track at a time. Volumes are 0..1.
#pragma once

#include <string>

namespace engine {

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
