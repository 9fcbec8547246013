#include "sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include "platform/system.h"

namespace sdl {
namespace {

constexpr int kChannels = 16;
// Small enough that a tap's sound follows the tap at once (23 ms at 44.1 kHz).
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* LoadChunk(const std::vector<std::uint8_t>& wav) {
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

// Holds back stderr while the audio drivers are probed: a machine without a sound
// card makes the system's sound library print a screenful of its own errors,
// where one line of ours says it all.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// Opens the device; the reason when it cannot.
std::optional<std::string> OpenDevice() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    const std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(const engine::SoundFiles& sounds) {
  if (const std::optional<std::string> error = OpenDevice()) {
    platform::ConsoleWrite("kovra: no sound (" + *error + "); running silent");
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio(sounds));
  for (const std::string& name : sounds.effects) {
    // The chunk keeps its own converted copy, so the WAV bytes may go.
    if (Mix_Chunk* chunk = LoadChunk(sounds.wav(name))) audio->effects_[name] = chunk;
  }
  return audio;
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
  for (auto& [name, track] : tracks_) Mix_FreeMusic(track.music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::PlayEffect(const std::string& clip, float volume) {
  auto it = effects_.find(clip);
  if (it == effects_.end()) return;
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  Mix_Volume(channel, MixerVolume(volume));
  Mix_PlayChannel(channel, it->second, 0);
}

void MixerAudio::PlayMusic(const std::string& track, float volume) {
  Track* loaded = LoadTrack(track);
  if (!loaded) {
    Mix_HaltMusic();
    return;
  }
  Mix_VolumeMusic(MixerVolume(volume));
  Mix_PlayMusic(loaded->music, -1);
}

void MixerAudio::StopMusic() {
  Mix_HaltMusic();
}

bool MixerAudio::MusicPlaying() const {
  return Mix_PlayingMusic() != 0;
}

MixerAudio::Track* MixerAudio::LoadTrack(const std::string& name) {
  if (auto it = tracks_.find(name); it != tracks_.end()) return &it->second;
  Track track{sounds_.wav(name), nullptr};
  if (!track.wav.empty()) {
    track.music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(track.wav.data(), static_cast<int>(track.wav.size())), 1);
  }
  if (!track.music) {
    if (unknownTracks_.insert(name).second) {
      platform::ConsoleWrite("kovra: no music track named '" + name + "'");
    }
    return nullptr;
  }
  return &tracks_.emplace(name, std::move(track)).first->second;
}

}  // namespace sdl
