// The text of assets/palette.json, written into palette_json.cpp when the build
// is configured (engine/CMakeLists.txt).
#pragma once

namespace engine {

extern const char kPaletteJson[];

}  // namespace engine
