/*
 * Opens and closes the default playback device once to learn whether sound works, with stderr sent
 * to /dev/null meanwhile.
 */
#include "sdl/sound_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

namespace sdl {

QuietStderr::QuietStderr() : saved_(dup(STDERR_FILENO)) {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

bool SoundDeviceOpens(std::string& error) {
  QuietStderr quiet;
  // SDL counts subsystem starts, so the quit below undoes only this one.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = MIX_DEFAULT_FREQUENCY;
  wanted.format = MIX_DEFAULT_FORMAT;
  wanted.channels = 2;
  wanted.samples = kMixerBufferFrames;
  // With any change allowed, a device offering another format or rate still counts.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
  // Copied before the quit below, as later SDL calls may replace the message.
  if (device == 0) error = SDL_GetError();
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device != 0;
}

}  // namespace sdl
