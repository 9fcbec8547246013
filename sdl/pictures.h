// Named pictures drawn from simple shapes (assets/pictures.json), so that the
// game ships no image files. A picture's shapes are white unless they say
// otherwise and are tinted by the colour of the object that shows them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "sdl/shapes.h"

namespace sdl {

struct PictureShape {
  enum class Kind { kRect, kRoundRect, kCircle, kStar, kHeart, kPolygon };

  Kind kind = Kind::kRect;
  // Fractions of the picture's rectangle: x, y, w, h from the top-left corner.
  SDL_FRect box{0, 0, 1, 1};
  SDL_Color color{255, 255, 255, 255};
  // Round rectangles: corner radius as a fraction of the shorter side.
  float radius = 0.2f;
  // Stars.
  int points = 5;
  float inner = 0.45f;
  // Polygons: corners as fractions of `box`.
  std::vector<SDL_FPoint> corners;
};

class PictureTable {
 public:
  // Reads the table; throws std::runtime_error naming the file and the problem.
  static PictureTable Load(const std::string& path);

  // The shapes of the picture of that name; nullptr for an unknown name.
  const std::vector<PictureShape>* Find(const std::string& name) const;

 private:
  std::map<std::string, std::vector<PictureShape>> pictures_;
};

// The outline of `shape` when its picture fills `rect` (output pixels).
Outline ShapeOutline(const PictureShape& shape, const SDL_FRect& rect);

}  // namespace sdl
