// Where the test harness and the benchmarks read the game's data (screens, fonts
// list, pictures) from; the app itself looks beside the program.
#pragma once

#include <string>

namespace platform {

// $KOVRA_ASSETS_DIR when set, else the assets/ folder of the source tree the
// program was built from.
std::string AssetsDir();

}  // namespace platform
