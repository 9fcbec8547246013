// Collects filled shapes as triangles and draws them with one SDL_RenderGeometry
// call, so that a frame of many panels costs few renderer calls.
#pragma once

#include <vector>

#include <SDL.h>

#include "sdl/shapes.h"

namespace sdl {

class GeometryBatch {
 public:
  // An axis-aligned rectangle with hard edges.
  void AddRect(const SDL_FRect& rect, SDL_Color color);
  // A filled outline, its edge faded over one pixel so that curves do not look jagged.
  void AddOutline(const Outline& outline, SDL_Color color);
  // Draws what was collected, in order, and empties the batch.
  void Flush(SDL_Renderer* renderer);

 private:
  int AddVertex(SDL_FPoint p, SDL_Color color);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace sdl
