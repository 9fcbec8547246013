/*
 * Fills the table of mixer calls from the shared SDL2_mixer library at run time, so the program
 * can run without it. OpenMixer hands ResolveAll to the platform loader and keeps the outcome for
 * later calls.
 */
#include "sdl/mixer_library.h"

#include "platform/shared_library.h"

namespace sdl {
namespace {

// The chain stops at the first name that cannot be resolved, leaving later pointers unset, so the
// table is usable only when this returns true. A call added to MixerLibrary needs its line here
// too.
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

}  // namespace

const MixerLibrary* OpenMixer(std::string& error) {
  // Being static, this is initialised on the first call only; a failed load is not attempted
  // again.
  static const platform::LibraryCalls<MixerLibrary> loaded =
      platform::OpenLibraryCalls<MixerLibrary>("libSDL2_mixer-2.0.so.0", "the sound library",
                                               ResolveAll);
  return loaded.Found(error);
}

}  // namespace sdl
