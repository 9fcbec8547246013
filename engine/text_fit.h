// Texts laid into their boxes: broken at spaces to the box's width and drawn
// smaller than their font size when they would not fit inside the box with a margin.
// The back ends draw what this lays out, and dumps report its ink, so both agree.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

enum class TextAlign { kCentre, kLeft, kRight };

// What one line of text covers at a pixel size, relative to its pen start on the baseline.
struct LineExtent {
  float advance = 0;  // the pen's travel: the width the line takes when drawn
  float inkLeft = 0;  // the glyphs' drawn extent, x from the pen start
  float inkRight = 0;
  float inkTop = 0;  // y above the baseline (positive up)
  float inkBottom = 0;
  bool hasInk = false;
};

// Font measures of the face the texts are drawn in.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The extent of one line (no line breaks) at `pixelSize`.
  virtual LineExtent Line(std::string_view text, int pixelSize) const = 0;
  // Distance from a line's top to its baseline, and from one line's top to the next.
  virtual float Ascent(int pixelSize) const = 0;
  virtual float LineSkip(int pixelSize) const = 0;
  // The height of a single line's drawn texture.
  virtual float LineHeight(int pixelSize) const = 0;
};

// The next code point of UTF-8 `text` at `i`, advancing `i`; a broken sequence
// reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// Measures with the font file at `path` (TrueType or OpenType); throws std::runtime_error.
std::unique_ptr<TextMeasure> OpenFontMeasure(const std::string& path);
// A rough measure for when no font is installed: every character half an em wide.
std::unique_ptr<TextMeasure> EstimatedMeasure();

// A text as it is drawn in its box.
struct TextLayout {
  std::string text;  // broken into lines with '\n'
  int fontSize = 0;
  Rect ink;  // the glyphs' box, relative to the box's top-left corner
  // The drawn lines' box: the widest line, with any ink past its pen's start or
  // travel, by all lines.
  Vec2 textureSize;
};

// The free border kept inside a box, as a share of its smaller side.
inline constexpr float kTextMargin = 0.05f;

// Lays `text` into a `box`-sized box at `fontSize` pixels or less: the largest size
// at which its ink fits inside the box less the margin (down to 1 pixel).
TextLayout FitText(const TextMeasure& measure, const std::string& text, int fontSize, Vec2 box,
                   TextAlign align);

}  // namespace engine
