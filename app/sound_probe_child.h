// The sound devices tried in a child copy of the game: on a machine without one,
// the system's sound libraries that SDL loads and touches while trying them stay
// in the child, and the game keeps none of their memory.
#pragma once

#include <string>

namespace app {

// The option under which the program only tries the sound devices.
inline constexpr const char* kProbeSoundOption = "--probe-sound-device";

// The child's side: exits 0 when a device opens, else 1 with the reason on
// standard output.
int ProbeSoundDevice();

// Whether a device opens, as a child of this program finds; the reason in
// `error` when none does. Tries in this process when no child can be run.
bool SoundDeviceOpensInChild(std::string& error);

}  // namespace app
