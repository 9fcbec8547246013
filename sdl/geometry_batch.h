// Collects a frame's filled shapes in order and hands them to the renderer:
// rectangles as fills (the software renderer's fast path), everything curved as
// triangles, consecutive triangles in one SDL_RenderGeometry call.
#pragma once

#include <vector>

#include <SDL.h>

#include "sdl/shapes.h"

namespace sdl {

class GeometryBatch {
 public:
  // An axis-aligned rectangle with hard edges.
  void AddRect(const SDL_FRect& rect, SDL_Color color);
  // A rectangle with rounded corners: three rectangles and four feathered corners.
  void AddRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  // A filled outline, its edge faded over one pixel so that curves do not look jagged.
  void AddOutline(const Outline& outline, SDL_Color color);
  // Draws what was collected, in order, and empties the batch.
  void Flush(SDL_Renderer* renderer);

 private:
  struct Op {
    bool fill;  // a rectangle fill, else the triangles up to `indexEnd`
    SDL_FRect rect;
    SDL_Color color;
    std::size_t indexEnd;
  };
  int AddVertex(SDL_FPoint p, SDL_Color color);
  void AddCorner(SDL_FPoint centre, float radius, float from, SDL_Color color);
  void EndTriangles();

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Op> ops_;
};

}  // namespace sdl
