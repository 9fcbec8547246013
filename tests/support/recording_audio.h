// A sound output that records what the game asked it to play.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"

class RecordingAudio : public engine::AudioOutput {
 public:
  struct Call {
    std::string what;  // "effect", "music" or "stop"
    std::string clip;
    float volume = 0;
    friend bool operator==(const Call&, const Call&) = default;
    friend void PrintTo(const Call& c, std::ostream* os) {
      *os << c.what << "(" << c.clip << ", " << c.volume << ")";
    }
  };

  void PlayEffect(const std::string& clip, float volume) override {
    calls.push_back({"effect", clip, volume});
  }
  void PlayMusic(const std::string& track, float volume) override {
    calls.push_back({"music", track, volume});
    playing_ = true;
  }
  void StopMusic() override {
    calls.push_back({"stop", "", 0});
    playing_ = false;
  }
  bool MusicPlaying() const override { return playing_; }

  // The clips of the effects played, in order.
  std::vector<std::string> Effects() const {
    std::vector<std::string> clips;
    for (const Call& c : calls) {
      if (c.what == "effect") clips.push_back(c.clip);
    }
    return clips;
  }

  std::vector<Call> calls;

 private:
  bool playing_ = false;
};
