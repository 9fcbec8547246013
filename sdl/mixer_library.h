// SDL2_mixer, opened once a sound device is there to play on instead of at start:
// the library and the decoders it pulls in (MIDI synthesis with its sound-font
// and object libraries, tracker, FLAC, MP3, Opus, Vorbis) take more memory than
// the rest of the window's libraries together, and a machine without a sound
// device never needs them.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

// The SDL2_mixer calls the game makes.
struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*AllocateChannels)(int channels);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  void (*FreeChunk)(Mix_Chunk* chunk);
  Mix_Music* (*LoadMUS_RW)(SDL_RWops* source, int freeSource);
  void (*FreeMusic)(Mix_Music* music);
  int (*GroupAvailable)(int tag);
  int (*Volume)(int channel, int volume);
  int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
  int (*HaltChannel)(int channel);
  int (*VolumeMusic)(int volume);
  int (*PlayMusic)(Mix_Music* music, int loops);
  int (*HaltMusic)();
  int (*PlayingMusic)();
};

// The library, loaded on the first call (main thread); nullptr when it cannot be
// loaded, with the reason in `error`.
const MixerLibrary* OpenMixer(std::string& error);

}  // namespace sdl
