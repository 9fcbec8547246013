// Outlines of the filled shapes the painter draws, in output pixels. Each
// outline is star-shaped around its centre, so that a triangle fan fills it.
#pragma once

#include <array>
#include <vector>

#include <SDL.h>

namespace sdl {

using Outline = std::vector<SDL_FPoint>;

// A rectangle with corners rounded by `radius` (clamped to half the shorter side).
Outline RoundedRectOutline(const SDL_FRect& box, float radius);

// The three rectangles that fill a rounded rectangle but for its four corner squares.
std::array<SDL_FRect, 3> RoundedRectBody(const SDL_FRect& box, float radius);

// The ellipse that fills `box`.
Outline EllipseOutline(const SDL_FRect& box);

// A star of `points` tips filling `box`, its inner corners at `innerRatio` of the radius.
Outline StarOutline(const SDL_FRect& box, int points, float innerRatio);

// A heart filling `box`, its point at the bottom.
Outline HeartOutline(const SDL_FRect& box);

// A polygon of corners given as fractions of `box` (0,0 top-left, 1,1 bottom-right).
Outline PolygonOutline(const SDL_FRect& box, const std::vector<SDL_FPoint>& corners);

}  // namespace sdl
