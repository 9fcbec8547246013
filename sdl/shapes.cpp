/*
 * Computes shapes as lists of points in output pixels. Curved shapes take their number of points
 * from TurnSegments, so small ones stay cheap and large ones look smooth, while stars and polygons
 * have just their corners. Angles start at the right and grow clockwise on screen, because y
 * points down.
 */
#include "sdl/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The largest gap, in pixels, between a curve and its straight segments.
constexpr float kCurveTolerance = 0.25f;

// Segments for a full turn of a circle of `radius` pixels within the tolerance.
int TurnSegments(float radius) {
  // Besides giving tiny circles a minimum, this keeps the formula below valid: a zero radius would
  // divide by zero, and one under half the tolerance would push the argument of acos below -1.
  if (radius <= kCurveTolerance) return 8;
  // A segment spanning the angle `step` strays from the arc by radius * (1 - cos(step / 2)); this
  // solves that for the tolerance. A radius of 50 gives a step of about 0.2 and 31.4 segments,
  // rounded up to 32.
  const float step = 2 * std::acos(1 - kCurveTolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(2 * kPi / step)), 8, 256);
}

// Both ends are included, so an arc adds segments + 1 points.
void AddArc(Outline& out, SDL_FPoint centre, float radius, float from, float to, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

}  // namespace

Outline RoundedRectOutline(const SDL_FRect& box, float radius) {
  const float r = std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2);
  if (r < 0.5f) {
    return {{box.x, box.y},
            {box.x + box.w, box.y},
            {box.x + box.w, box.y + box.h},
            {box.x, box.y + box.h}};
  }
  const int quarter = std::max(2, TurnSegments(r) / 4);
  const float l = box.x + r, t = box.y + r, rr = box.x + box.w - r, b = box.y + box.h - r;
  Outline out;
  out.reserve(4 * (quarter + 1));
  // The arcs run clockwise from the top right corner; the straight sides come from joining the end
  // of one arc to the start of the next.
  AddArc(out, {rr, t}, r, -kPi / 2, 0, quarter);
  AddArc(out, {rr, b}, r, 0, kPi / 2, quarter);
  AddArc(out, {l, b}, r, kPi / 2, kPi, quarter);
  AddArc(out, {l, t}, r, kPi, 3 * kPi / 2, quarter);
  return out;
}

// Unlike RoundedRectOutline this does not clamp `r`, so the caller must pass at most half the
// shorter side or sizes turn negative. A 100 x 40 box with r = 8 gives a 100 x 24 middle and two
// 84 x 8 strips.
std::array<SDL_FRect, 3> RoundedRectBody(const SDL_FRect& b, float r) {
  return {SDL_FRect{b.x, b.y + r, b.w, b.h - 2 * r}, SDL_FRect{b.x + r, b.y, b.w - 2 * r, r},
          SDL_FRect{b.x + r, b.y + b.h - r, b.w - 2 * r, r}};
}

Outline EllipseOutline(const SDL_FRect& box) {
  // The longer half-axis sets the count, so a flat ellipse is still smooth along its length.
  const int n = TurnSegments(std::max(box.w, box.h) / 2);
  const SDL_FPoint c{box.x + box.w / 2, box.y + box.h / 2};
  Outline out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({c.x + box.w / 2 * std::cos(a), c.y + box.h / 2 * std::sin(a)});
  }
  return out;
}

Outline StarOutline(const SDL_FRect& box, int points, float innerRatio) {
  points = std::max(points, 3);
  const SDL_FPoint c{box.x + box.w / 2, box.y + box.h / 2};
  Outline out;
  out.reserve(2 * points);
  for (int i = 0; i < 2 * points; ++i) {
    // Starts straight up, so that a five-pointed star stands on two tips.
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    // Even steps are tips and odd ones inner corners: five points make ten corners, 36 degrees
    // apart.
    const float k = i % 2 == 0 ? 1.0f : innerRatio;
    out.push_back({c.x + box.w / 2 * k * std::cos(a), c.y + box.h / 2 * k * std::sin(a)});
  }
  return out;
}

Outline HeartOutline(const SDL_FRect& box) {
  // The classic heart curve; its x spans [-16, 16] and its y [-17, 12.2].
  constexpr float kMinY = -17, kMaxY = 12.2f, kHalfWidth = 16;
  const int n = TurnSegments(std::max(box.w, box.h) / 2);
  Outline out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float s = std::sin(t);
    const float x = 16 * s * s * s;
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y points up, so it is flipped here. At t = pi, x is 0 and y is -17, which lands
    // in the middle of the bottom edge.
    out.push_back({box.x + box.w * (x + kHalfWidth) / (2 * kHalfWidth),
                   box.y + box.h * (kMaxY - y) / (kMaxY - kMinY)});
  }
  return out;
}

Outline PolygonOutline(const SDL_FRect& box, const std::vector<SDL_FPoint>& corners) {
  Outline out;
  out.reserve(corners.size());
  for (const SDL_FPoint& p : corners) out.push_back({box.x + p.x * box.w, box.y + p.y * box.h});
  return out;
}

}  // namespace sdl
