// The window's sound on SDL's disk audio driver, which "plays" into a file: the
// mixer library is opened only when a device opens, and plays what it is asked.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdl/mixer_audio.h"
#include "sound/sound_bank.h"
#include "support/temp_dir.h"

namespace {

bool MixerLibraryLoaded() {
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// Plays into `file`.
void UseDiskDevice(const std::string& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

// The size of `file`; 0 while it is not there.
std::uintmax_t FileSize(const std::string& file) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(file, missing);
  return missing ? 0 : size;
}

// The bytes of `file` once it holds at least `count` of them (at most 10 s on).
std::vector<char> WaitForBytes(const std::string& file, std::uintmax_t count) {
  for (int tries = 0; tries < 1000 && FileSize(file) < count; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MixerAudio, WithoutADeviceRunsSilentAndNeverLoadsTheMixer) {
  TempDir dir;
  UseDiskDevice(dir / "no-such-folder/out.raw");  // the device cannot open its file
  EXPECT_EQ(sdl::MixerAudio::Open(sound::SynthesizedSounds()), nullptr);
  EXPECT_FALSE(MixerLibraryLoaded());
}

TEST(MixerAudio, PlaysEffectsAndMusicOnADevice) {
  TempDir dir;
  const std::string out = dir / "out.raw";
  UseDiskDevice(out);
  std::unique_ptr<sdl::MixerAudio> audio = sdl::MixerAudio::Open(sound::SynthesizedSounds());
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(MixerLibraryLoaded());
  audio->PlayMusic("PlayMusic", 1);
  audio->PlayEffect(sound::kClipTap, 1);
  EXPECT_TRUE(audio->MusicPlaying());
  // What the device had played before the sounds were asked for is silence.
  const std::uintmax_t before = FileSize(out);
  // A tenth of a second of 16-bit stereo at 44.1 kHz after that.
  const std::vector<char> played = WaitForBytes(out, before + 17640);
  ASSERT_GE(played.size(), before + 17640);
  EXPECT_NE(std::count(played.begin() + static_cast<long>(before), played.end(), 0),
            static_cast<long>(played.size() - before))
      << "only silence was played";
  audio->StopMusic();
  EXPECT_FALSE(audio->MusicPlaying());
}

}  // namespace
