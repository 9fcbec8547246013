#include "sdl/mixer_library.h"

namespace sdl {

// Linked in: the browser's SDL2_mixer is part of the program.
const MixerLibrary* OpenMixer(std::string&) {
  static const MixerLibrary linked{
      Mix_OpenAudio,   Mix_CloseAudio,  Mix_AllocateChannels, Mix_LoadWAV_RW, Mix_FreeChunk,
      Mix_LoadMUS_RW,  Mix_FreeMusic,   Mix_GroupAvailable,   Mix_Volume,     Mix_PlayChannel,
      Mix_HaltChannel, Mix_VolumeMusic, Mix_PlayMusic,        Mix_HaltMusic,  Mix_PlayingMusic};
  return &linked;
}

}  // namespace sdl
