// The game's colours by name. The one list is assets/palette.json, built into the
// engine: screen data names its colours from it, and so do the overlays that code
// draws, so that a colour is changed in one place.
#pragma once

#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

// The palette's colour `name`; throws std::invalid_argument when it has none.
Color PaletteColor(std::string_view name);

// A colour as screen data gives it: "#RRGGBB", "#RRGGBBAA" or the name of a palette
// colour; throws std::invalid_argument otherwise.
Color ResolveColor(const std::string& text);

}  // namespace engine
