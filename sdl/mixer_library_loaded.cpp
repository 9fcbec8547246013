#include "sdl/mixer_library.h"

#include <dlfcn.h>

namespace sdl {
namespace {

struct Loaded {
  MixerLibrary calls{};
  std::string error;
  bool ok = false;
};

template <class Fn>
bool Resolve(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

bool ResolveAll(void* library, MixerLibrary& m) {
  return Resolve(library, "Mix_OpenAudio", m.OpenAudio) &&
         Resolve(library, "Mix_CloseAudio", m.CloseAudio) &&
         Resolve(library, "Mix_AllocateChannels", m.AllocateChannels) &&
         Resolve(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
         Resolve(library, "Mix_FreeChunk", m.FreeChunk) &&
         Resolve(library, "Mix_LoadMUS_RW", m.LoadMUS_RW) &&
         Resolve(library, "Mix_FreeMusic", m.FreeMusic) &&
         Resolve(library, "Mix_GroupAvailable", m.GroupAvailable) &&
         Resolve(library, "Mix_Volume", m.Volume) &&
         Resolve(library, "Mix_PlayChannel", m.PlayChannel) &&
         Resolve(library, "Mix_HaltChannel", m.HaltChannel) &&
         Resolve(library, "Mix_VolumeMusic", m.VolumeMusic) &&
         Resolve(library, "Mix_PlayMusic", m.PlayMusic) &&
         Resolve(library, "Mix_HaltMusic", m.HaltMusic) &&
         Resolve(library, "Mix_PlayingMusic", m.PlayingMusic);
}

Loaded Load() {
  Loaded loaded;
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    loaded.error = std::string("the sound library cannot be loaded: ") + dlerror();
  } else if (!ResolveAll(library, loaded.calls)) {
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
