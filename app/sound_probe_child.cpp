/*
 * The program runs itself again to try the sound devices and reads the verdict from the child's
 * exit code.
 */
#include "app/sound_probe_child.h"

#include <iostream>

#include "platform/child_process.h"
#include "sdl/sound_probe.h"

namespace app {

int ProbeSoundDevice() {
  std::string error;
  if (sdl::SoundDeviceOpens(error)) return 0;
  std::cout << error;
  return 1;
}

bool SoundDeviceOpensInChild(std::string& error) {
  const platform::ChildResult child = platform::RunChild({"/proc/self/exe", kProbeSoundOption});
  // Codes other than 0 and 1 carry no verdict, so this process tries the devices itself.
  if (!child.ran || (child.exitCode != 0 && child.exitCode != 1)) {
    return sdl::SoundDeviceOpens(error);
  }
  if (child.exitCode == 1) error = child.output;
  return child.exitCode == 0;
}

}  // namespace app
