#include "sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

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

// Whether a device opens for the mixer's output, tried before the mixer library
// is loaded; the reason in `error` when none does.
bool DeviceOpens(std::string& error) {
  SDL_AudioSpec wanted{};
  wanted.freq = MIX_DEFAULT_FREQUENCY;
  wanted.format = MIX_DEFAULT_FORMAT;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device == 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_CloseAudioDevice(device);
  return true;
}

// The mixer, playing on the device; null with the reason in `error` when it cannot.
const MixerLibrary* OpenDevice(std::string& error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const MixerLibrary* mixer = DeviceOpens(error) ? OpenMixer(error) : nullptr;
  if (mixer && mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    error = SDL_GetError();
    mixer = nullptr;
  }
  if (!mixer) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return mixer;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(const engine::SoundFiles& sounds) {
  std::string error;
  const MixerLibrary* mixer = OpenDevice(error);
  if (!mixer) {
    platform::ConsoleWrite("kovra: no sound (" + error + "); running silent");
    return nullptr;
  }
  mixer->AllocateChannels(kChannels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio(*mixer, sounds));
  for (const std::string& name : sounds.effects) {
    // The chunk keeps its own converted copy, so the WAV bytes may go.
    const std::vector<std::uint8_t> wav = sounds.wav(name);
    Mix_Chunk* chunk =
        mixer->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk) audio->effects_[name] = chunk;
  }
  return audio;
}

MixerAudio::~MixerAudio() {
  mix_.HaltChannel(-1);
  mix_.HaltMusic();
  for (auto& [name, chunk] : effects_) mix_.FreeChunk(chunk);
  for (auto& [name, track] : tracks_) mix_.FreeMusic(track.music);
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::PlayEffect(const std::string& clip, float volume) {
  auto it = effects_.find(clip);
  if (it == effects_.end()) return;
  const int channel = mix_.GroupAvailable(-1);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  mix_.Volume(channel, MixerVolume(volume));
  mix_.PlayChannel(channel, it->second, 0);
}

void MixerAudio::PlayMusic(const std::string& track, float volume) {
  Track* loaded = LoadTrack(track);
  if (!loaded) {
    mix_.HaltMusic();
    return;
  }
  mix_.VolumeMusic(MixerVolume(volume));
  mix_.PlayMusic(loaded->music, -1);
}

void MixerAudio::StopMusic() {
  mix_.HaltMusic();
}

bool MixerAudio::MusicPlaying() const {
  return mix_.PlayingMusic() != 0;
}

MixerAudio::Track* MixerAudio::LoadTrack(const std::string& name) {
  if (auto it = tracks_.find(name); it != tracks_.end()) return &it->second;
  Track track{sounds_.wav(name), nullptr};
  if (!track.wav.empty()) {
    track.music = mix_.LoadMUS_RW(
        SDL_RWFromConstMem(track.wav.data(), static_cast<int>(track.wav.size())), 1);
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
