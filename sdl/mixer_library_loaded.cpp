#include "sdl/mixer_library.h"

#include "platform/shared_library.h"

namespace sdl {
namespace {

struct Loaded {
  MixerLibrary calls{};
  std::string error;
  bool ok = false;
};

bool ResolveAll(void* library, MixerLibrary& m) {
  return platform::ResolveCall(library, "Mix_OpenAudio", m.OpenAudio) &&
         platform::ResolveCall(library, "Mix_CloseAudio", m.CloseAudio) &&
         platform::ResolveCall(library, "Mix_AllocateChannels", m.AllocateChannels) &&
         platform::ResolveCall(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
         platform::ResolveCall(library, "Mix_FreeChunk", m.FreeChunk) &&
         platform::ResolveCall(library, "Mix_LoadMUS_RW", m.LoadMUS_RW) &&
         platform::ResolveCall(library, "Mix_FreeMusic", m.FreeMusic) &&
         platform::ResolveCall(library, "Mix_GroupAvailable", m.GroupAvailable) &&
         platform::ResolveCall(library, "Mix_Volume", m.Volume) &&
         platform::ResolveCall(library, "Mix_PlayChannel", m.PlayChannel) &&
         platform::ResolveCall(library, "Mix_HaltChannel", m.HaltChannel) &&
         platform::ResolveCall(library, "Mix_VolumeMusic", m.VolumeMusic) &&
         platform::ResolveCall(library, "Mix_PlayMusic", m.PlayMusic) &&
         platform::ResolveCall(library, "Mix_HaltMusic", m.HaltMusic) &&
         platform::ResolveCall(library, "Mix_PlayingMusic", m.PlayingMusic);
}

Loaded Load() {
  Loaded loaded;
  void* library =
      platform::OpenSharedLibrary("libSDL2_mixer-2.0.so.0", "the sound library", loaded.error);
  if (!library) return loaded;
  if (!ResolveAll(library, loaded.calls)) {
    loaded.error = "the sound library lacks a call the game makes";
  } else {
    loaded.ok = true;
  }
  // Kept loaded for the rest of the run: its thread may still be mixing.
  return loaded;
}

}  // namespace

const MixerLibrary* OpenMixer(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.ok) error = loaded.error;
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace sdl
