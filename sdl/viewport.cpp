/*
 * Fits the game's screen into the output and maps output positions back.
 */
#include "sdl/viewport.h"

#include <algorithm>

namespace sdl {

Viewport FitViewport(float screenW, float screenH, int outW, int outH) {
  if (screenW <= 0 || screenH <= 0) return {};
  // A 400 x 300 screen in 1000 x 600 gets scale 2 and an x offset of 100.
  const float scale =
      std::min(static_cast<float>(outW) / screenW, static_cast<float>(outH) / screenH);
  return {scale, (static_cast<float>(outW) - screenW * scale) / 2,
          (static_cast<float>(outH) - screenH * scale) / 2};
}

// Points on the bars land outside the screen.
engine::Vec2 OutputToScreen(const Viewport& view, float x, float y) {
  return {(x - view.x) / view.scale, (y - view.y) / view.scale};
}

}  // namespace sdl
