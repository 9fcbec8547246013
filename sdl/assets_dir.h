// Where the game's data (screens, fonts list, pictures) is read from.
#pragma once

#include <string>

namespace sdl {

// $KOVRA_ASSETS_DIR when set, else the assets/ folder of the source tree the
// program was built from.
std::string AssetsDir();

}  // namespace sdl
