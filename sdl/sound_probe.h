// Whether the window will have sound: a sound device opened and closed again for
// the mixer's output, before the mixer library is loaded.
#pragma once

#include <functional>
#include <string>

namespace sdl {

// The mixer's buffer: small enough that a tap's sound follows the tap at once
// (23 ms at 44.1 kHz).
inline constexpr int kMixerBufferFrames = 1024;

// True when a device opens; false with the reason in `error` when none does.
using SoundProbe = std::function<bool(std::string& error)>;

// Tries the devices in this process. On a machine without one, the system's
// sound libraries it tried stay loaded and touched.
bool SoundDeviceOpens(std::string& error);

// Holds back stderr while the audio drivers are tried: a machine without a sound
// card makes the system's sound library print a screenful of its own errors,
// where one line of ours says it all.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace sdl
