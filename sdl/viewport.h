// How the game's screen sits in an output of another size: scaled to fit,
// centred, with bars on the two sides that are left over.
#pragma once

#include "engine/geometry.h"

namespace sdl {

// Output pixel = screen pixel * scale + offset.
struct Viewport {
  float scale = 1;
  float x = 0;
  float y = 0;
};

// The largest centred fit of a `screenW` x `screenH` screen in `outW` x `outH`.
Viewport FitViewport(float screenW, float screenH, int outW, int outH);

// The screen pixel under an output pixel.
engine::Vec2 OutputToScreen(const Viewport& view, float x, float y);

}  // namespace sdl
