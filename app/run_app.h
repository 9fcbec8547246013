// Runs the game as the options say: sets up the platform services, then the
// window or the headless back end.
#pragma once

#include <ostream>

#include "app/options.h"

namespace app {

// Returns the process exit code: 0; 1 when the game cannot run (no assets folder,
// no window, a screen that does not load, a failed script step); 2 for a bad
// config file or script.
int RunApp(const Options& options, std::ostream& errors);

}  // namespace app
