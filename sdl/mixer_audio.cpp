/*
 * Plays effects and music through the function table that OpenMixer returns. Open probes for a
 * device, starts SDL audio, loads the mixer and opens the device, in that order, and decodes the
 * effects up front; tracks are loaded on demand and kept. Once a MixerAudio exists, its destructor
 * undoes all of this.
 */
#include "sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/system.h"

namespace sdl {
namespace {

constexpr int kChannels = 16;

// Out-of-range volumes are clamped first; 0.5 becomes 64 of the mixer's 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The mixer, playing on the device; null with the reason in `error` when it cannot.
const MixerLibrary* OpenDevice(const SoundProbe& probe, std::string& error) {
  if (!probe(error)) return nullptr;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const MixerLibrary* mixer = OpenMixer(error);
  if (mixer &&
      mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kMixerBufferFrames) != 0) {
    error = SDL_GetError();
    mixer = nullptr;
  }
  // No MixerAudio will exist to shut the subsystem down, so a failure after its start must do it
  // here.
  if (!mixer) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return mixer;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(const engine::SoundFiles& sounds,
                                             const SoundProbe& probe) {
  std::string error;
  const MixerLibrary* mixer = OpenDevice(probe, error);
  if (!mixer) {
    platform::ConsoleWrite("kovra: no sound (" + error + "); running silent");
    return nullptr;
  }
  mixer->AllocateChannels(kChannels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio(*mixer, sounds));
  for (const std::string& name : sounds.effects) {
    // The chunk keeps its own converted copy, so the WAV bytes may go.
    const std::vector<std::uint8_t> wav = sounds.wav(name);
    // The final 1 makes the mixer free the SDL_RWops. A clip that fails to load is left out of the
    // map, and PlayEffect then ignores its name.
    Mix_Chunk* chunk =
        mixer->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk) audio->effects_[name] = chunk;
  }
  return audio;
}

MixerAudio::~MixerAudio() {
  // Playback stops before the chunks and music it uses are freed, and those go before the device
  // closes.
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
  // A channel keeps the volume of its previous effect, so it is set before the new one starts.
  mix_.Volume(channel, MixerVolume(volume));
  mix_.PlayChannel(channel, it->second, 0);
}

void MixerAudio::PlayMusic(const std::string& track, float volume) {
  Track* loaded = LoadTrack(track);
  // An unknown track silences the current music instead of letting it play on.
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
    // A failed track is not cached, so each request tries again, but the console hears of a name
    // only once.
    if (unknownTracks_.insert(name).second) {
      platform::ConsoleWrite("kovra: no music track named '" + name + "'");
    }
    return nullptr;
  }
  // Moving the vector keeps its buffer, so the music's pointer into the WAV bytes stays valid, and
  // map entries do not move when others are added.
  return &tracks_.emplace(name, std::move(track)).first->second;
}

}  // namespace sdl
