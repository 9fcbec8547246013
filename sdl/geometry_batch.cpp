/*
 * Turns shapes into vertices, indices and an ordered list of steps, which Flush replays and then
 * empties. Curved shapes append to shared vertex and index arrays, and EndTriangles must follow to
 * make their new indices part of a step. Soft edges come from a ring of fully transparent vertices
 * outside the solid ones, so colour interpolation across the triangles does the fading.
 */
#include "sdl/geometry_batch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl {
namespace {

constexpr float kFeather = 1.0f;
// Sharp tips would push the faded edge far out; this caps the mitre.
constexpr float kMaxMitre = 2.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// A zero vector stays zero instead of being divided by zero, so repeated outline points bring no
// NaN into the vertices.
SDL_FPoint Normalised(SDL_FPoint v) {
  const float length = std::hypot(v.x, v.y);
  return length > 0 ? SDL_FPoint{v.x / length, v.y / length} : SDL_FPoint{0, 0};
}

// Shoelace sum, with the last corner joined to the first. The sign gives the winding: (0,0),
// (1,0), (1,1), (0,1) yields +1, which is clockwise on a screen whose y grows downwards.
float SignedArea(const Outline& outline) {
  float area = 0;
  for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
    const SDL_FPoint a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// The outward normal of the edge a->b, for an outline of the given winding.
SDL_FPoint EdgeNormal(SDL_FPoint a, SDL_FPoint b, float winding) {
  // With winding 1 the edge (0,0) to (1,0) gives (0,-1), pointing up and out of the square below
  // it.
  return Normalised({(b.y - a.y) * winding, -(b.x - a.x) * winding});
}

// Where the faded edge ends, out from corner `i`.
SDL_FPoint FeatherPoint(const Outline& outline, std::size_t i, float winding) {
  const std::size_t n = outline.size();
  const SDL_FPoint prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
  const SDL_FPoint n1 = EdgeNormal(prev, here, winding), n2 = EdgeNormal(here, next, winding);
  const SDL_FPoint dir = Normalised({n1.x + n2.x, n1.y + n2.y});
  const float cosHalf = dir.x * n1.x + dir.y * n1.y;
  // Moving further along the bisector at sharper corners keeps the fade equally wide along both
  // edges. A right angle has cosHalf 0.71 and so mitre 1.41; from 0.5 down the cap applies, which
  // also avoids a division by zero.
  const float mitre = cosHalf > 1 / kMaxMitre ? 1 / cosHalf : kMaxMitre;
  return {here.x + dir.x * kFeather * mitre, here.y + dir.y * kFeather * mitre};
}

// Segments for a quarter turn of radius `r` pixels, about a quarter pixel off the arc.
int QuarterSegments(float r) {
  // Radius 10 gives a step of about 0.45 radians, so a quarter turn needs 3.5 steps, rounded up to
  // 4. The inner max keeps a zero radius from dividing by zero.
  const float step = 2 * std::acos(std::max(-1.0f, 1 - 0.25f / std::max(r, 0.25f)));
  return std::clamp(static_cast<int>(std::ceil(kPi / 2 / step)), 2, 64);
}

}  // namespace

int GeometryBatch::AddVertex(SDL_FPoint p, SDL_Color color) {
  vertices_.push_back({p, color, {0, 0}});
  return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::EndTriangles() {
  // Extends the last step if it is already triangles; a rectangle in between forces a new one,
  // which preserves the drawing order.
  if (!ops_.empty() && !ops_.back().fill) {
    ops_.back().indexEnd = indices_.size();
  } else {
    ops_.push_back({false, {}, {}, indices_.size()});
  }
}

void GeometryBatch::AddRect(const SDL_FRect& rect, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  ops_.push_back({true, rect, color, 0});
}

void GeometryBatch::AddRoundedRect(const SDL_FRect& r, float radius, SDL_Color color) {
  // Corners may not overlap: a 100 by 40 rectangle asked for radius 30 gets 20.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  for (const SDL_FRect& part : RoundedRectBody(r, radius)) AddRect(part, color);
  const float left = r.x + radius, right = r.x + r.w - radius;
  const float top = r.y + radius, bottom = r.y + r.h - radius;
  // Angles grow clockwise on screen because y points down, so a quarter turn from -kPi / 2 runs
  // from straight up to the right.
  AddCorner({right, top}, radius, -kPi / 2, color);
  AddCorner({right, bottom}, radius, 0, color);
  AddCorner({left, bottom}, radius, kPi / 2, color);
  AddCorner({left, top}, radius, kPi, color);
  EndTriangles();
}

void GeometryBatch::AddCorner(SDL_FPoint centre, float radius, float from, SDL_Color color) {
  const SDL_Color faded{color.r, color.g, color.b, 0};
  const int segments = QuarterSegments(radius);
  // The centre comes first, then an inner and an outer vertex for each angle; the index arithmetic
  // below relies on this layout. Four segments make 11 vertices and 36 indices.
  const int c = AddVertex(centre, color);
  for (int i = 0; i <= segments; ++i) {
    const float a = from + kPi / 2 * static_cast<float>(i) / static_cast<float>(segments);
    const SDL_FPoint dir{std::cos(a), std::sin(a)};
    AddVertex({centre.x + dir.x * radius, centre.y + dir.y * radius}, color);
    AddVertex({centre.x + dir.x * (radius + kFeather), centre.y + dir.y * (radius + kFeather)},
              faded);
  }
  for (int i = 0; i < segments; ++i) {
    const int in = c + 1 + 2 * i, out = in + 1, nextIn = in + 2, nextOut = in + 3;
    indices_.insert(indices_.end(), {c, in, nextIn, in, out, nextOut, in, nextOut, nextIn});
  }
}

void GeometryBatch::AddOutline(const Outline& outline, SDL_Color color) {
  const std::size_t n = outline.size();
  const float area = n < 3 ? 0 : SignedArea(outline);
  if (area == 0 || color.a == 0) return;
  const float winding = area > 0 ? 1.0f : -1.0f;
  // The fan starts at the mean of the corners, so the outline must be one whose edges can all be
  // seen from that point, as in a convex shape.
  SDL_FPoint centre{0, 0};
  for (const SDL_FPoint& p : outline) {
    centre = {centre.x + p.x / static_cast<float>(n), centre.y + p.y / static_cast<float>(n)};
  }
  const SDL_Color faded{color.r, color.g, color.b, 0};
  const int c = AddVertex(centre, color);
  const int inner = static_cast<int>(vertices_.size());
  for (const SDL_FPoint& p : outline) AddVertex(p, color);
  const int outer = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) AddVertex(FeatherPoint(outline, i, winding), faded);
  for (std::size_t i = 0; i < n; ++i) {
    const int j = static_cast<int>(i), k = static_cast<int>((i + 1) % n);
    indices_.insert(indices_.end(), {c, inner + j, inner + k});
    indices_.insert(indices_.end(),
                    {inner + j, outer + j, outer + k, inner + j, outer + k, inner + k});
  }
  EndTriangles();
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
  // Triangle steps store only their end, so the start is carried over from the previous triangle
  // step; fills leave it alone. Indices count from the start of the whole vertex array, which is
  // why every call passes all of it.
  std::size_t indexStart = 0;
  for (const Op& op : ops_) {
    if (op.fill) {
      // An opaque fill needs no blending, and the software renderer then fills
      // several times faster.
      SDL_SetRenderDrawBlendMode(renderer,
                                 op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(renderer, &op.rect);
      continue;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data() + indexStart, static_cast<int>(op.indexEnd - indexStart));
    indexStart = op.indexEnd;
  }
  vertices_.clear();
  indices_.clear();
  ops_.clear();
}

}  // namespace sdl
