// Where a frame differs from the one before it, so that a back buffer still
// holding the earlier frame needs only those boxes painted again.
#pragma once

#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"

namespace sdl {

// A frame's commands with the output pixels each one may touch, in the same order.
struct FrameAreas {
  const std::vector<engine::DrawCommand>& commands;
  const std::vector<SDL_Rect>& areas;
};

// Boxes within `bounds` covering every output pixel whose stack of commands
// differs between the frames: the areas of commands that appeared, disappeared,
// changed or moved in the order. Boxes that overlap or lie close are merged.
std::vector<SDL_Rect> DamagedBoxes(const FrameAreas& before, const FrameAreas& after,
                                   const SDL_Rect& bounds);

}  // namespace sdl
