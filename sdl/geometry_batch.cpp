#include "sdl/geometry_batch.h"

#include <cmath>

namespace sdl {
namespace {

constexpr float kFeather = 1.0f;
// Sharp tips would push the faded edge far out; this caps the mitre.
constexpr float kMaxMitre = 2.0f;

SDL_FPoint Normalised(SDL_FPoint v) {
  const float length = std::hypot(v.x, v.y);
  return length > 0 ? SDL_FPoint{v.x / length, v.y / length} : SDL_FPoint{0, 0};
}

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
  return Normalised({(b.y - a.y) * winding, -(b.x - a.x) * winding});
}

// Where the faded edge ends, out from corner `i`.
SDL_FPoint FeatherPoint(const Outline& outline, std::size_t i, float winding) {
  const std::size_t n = outline.size();
  const SDL_FPoint prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
  const SDL_FPoint n1 = EdgeNormal(prev, here, winding), n2 = EdgeNormal(here, next, winding);
  const SDL_FPoint dir = Normalised({n1.x + n2.x, n1.y + n2.y});
  const float cosHalf = dir.x * n1.x + dir.y * n1.y;
  const float mitre = cosHalf > 1 / kMaxMitre ? 1 / cosHalf : kMaxMitre;
  return {here.x + dir.x * kFeather * mitre, here.y + dir.y * kFeather * mitre};
}

}  // namespace

int GeometryBatch::AddVertex(SDL_FPoint p, SDL_Color color) {
  vertices_.push_back({p, color, {0, 0}});
  return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::AddRect(const SDL_FRect& r, SDL_Color color) {
  const int a = AddVertex({r.x, r.y}, color);
  AddVertex({r.x + r.w, r.y}, color);
  AddVertex({r.x + r.w, r.y + r.h}, color);
  AddVertex({r.x, r.y + r.h}, color);
  indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

void GeometryBatch::AddOutline(const Outline& outline, SDL_Color color) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  const float area = SignedArea(outline);
  if (area == 0) return;
  const float winding = area > 0 ? 1.0f : -1.0f;
  SDL_FPoint centre{0, 0};
  for (const SDL_FPoint& p : outline) centre = {centre.x + p.x / n, centre.y + p.y / n};
  const SDL_Color faded{color.r, color.g, color.b, 0};
  const int c = AddVertex(centre, color);
  const int inner = static_cast<int>(vertices_.size());
  for (const SDL_FPoint& p : outline) AddVertex(p, color);
  const int outer = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) AddVertex(FeatherPoint(outline, i, winding), faded);
  for (std::size_t i = 0; i < n; ++i) {
    const int j = static_cast<int>(i), k = static_cast<int>((i + 1) % n);
    indices_.insert(indices_.end(), {c, inner + j, inner + k});
    indices_.insert(indices_.end(), {inner + j, outer + j, outer + k, inner + j, outer + k, inner + k});
  }
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace sdl
