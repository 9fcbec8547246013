// What a frame shows, as a flat list of drawing commands the back ends paint.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

struct DrawCommand {
  enum class Kind { kRect, kText };

  Kind kind = Kind::kRect;
  Rect rect;  // screen pixels, top-left origin, y downwards
  Color color;
  // Rectangles: a named picture drawn in the rectangle (empty: a plain fill).
  std::string picture;
  // The share of the picture's width shown, from its left edge: the picture is
  // cropped to the rectangle, not squashed into it.
  float pictureShare = 1;
  float cornerRadius = 0;
  // Texts.
  std::string text;
  float fontSize = 0;
  TextAlign align = TextAlign::kCentre;
  Color shadow{0, 0, 0, 0};  // transparent: none

  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
  float width = 0;  // the screen size the commands are laid out in
  float height = 0;
  Color clear{0, 0, 0, 255};
  std::vector<DrawCommand> commands;
  // Lays texts into their boxes; null: texts are drawn at their own size, unbroken.
  const TextMeasure* measure = nullptr;

  friend bool operator==(const DrawList&, const DrawList&) = default;
};

// Appends the shown nodes of `root`'s subtree, parents before children.
void AppendTree(DrawList& list, const Node& root);

}  // namespace engine
