#include "engine/text_fit.h"

#include <algorithm>
#include <vector>

namespace engine {

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) return U'\uFFFD';
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

namespace {

// The lines of `text` at `pixelSize`: its own line breaks, and breaks at spaces
// where a line would grow wider than `maxWidth`. A word is never split.
std::vector<std::string> BreakLines(const TextMeasure& measure, const std::string& text,
                                    int pixelSize, float maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line;
    std::size_t word = start;
    while (word < end) {
      std::size_t next = text.find(' ', word);
      if (next == std::string::npos || next > end) next = end;
      const std::string piece = text.substr(word, next - word);
      const std::string longer = line.empty() ? piece : line + ' ' + piece;
      if (!line.empty() && measure.Line(longer, pixelSize).advance > maxWidth) {
        lines.push_back(std::move(line));
        line = piece;
      } else {
        line = longer;
      }
      word = next + 1;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

float AlignedX(TextAlign align, float room, float width) {
  switch (align) {
    case TextAlign::kLeft:
      return 0;
    case TextAlign::kRight:
      return room - width;
    case TextAlign::kCentre:
      break;
  }
  return (room - width) / 2;
}

// Where a line's drawn span starts and ends, x from its pen start: the back end
// draws a line from its pen's start to the end of its travel, widened to take in
// ink that passes either, so a glyph whose ink overhangs its advance is not cut off.
float DrawnLeft(const LineExtent& e) {
  return e.hasInk ? std::min(0.0f, e.inkLeft) : 0;
}

float DrawnRight(const LineExtent& e) {
  return e.hasInk ? std::max(e.advance, e.inkRight) : e.advance;
}

// Lays the lines out as the back end draws them: one texture as wide as the
// widest line, its lines aligned inside it, the texture aligned in the box and
// centred in height.
TextLayout LayOut(const TextMeasure& measure, const std::vector<std::string>& lines, int pixelSize,
                  Vec2 box, TextAlign align) {
  std::vector<LineExtent> extents;
  float width = 0;
  for (const std::string& line : lines) {
    extents.push_back(measure.Line(line, pixelSize));
    width = std::max(width, DrawnRight(extents.back()) - DrawnLeft(extents.back()));
  }
  const float skip = measure.LineSkip(pixelSize);
  const float height = measure.LineHeight(pixelSize) + skip * static_cast<float>(lines.size() - 1);
  TextLayout layout;
  layout.fontSize = pixelSize;
  layout.textureSize = {width, height};
  const float left = AlignedX(align, box.x, width);
  const float top = (box.y - height) / 2;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineExtent& e = extents[i];
    if (i > 0) layout.text += '\n';
    layout.text += lines[i];
    if (!e.hasInk) continue;
    const float pen = left + AlignedX(align, width, DrawnRight(e) - DrawnLeft(e)) - DrawnLeft(e);
    const float baseline = top + measure.Ascent(pixelSize) + skip * static_cast<float>(i);
    const float l = pen + e.inkLeft, r = pen + e.inkRight;
    const float t = baseline - e.inkTop, b = baseline - e.inkBottom;
    x0 = any ? std::min(x0, l) : l;
    x1 = any ? std::max(x1, r) : r;
    y0 = any ? std::min(y0, t) : t;
    y1 = any ? std::max(y1, b) : b;
    any = true;
  }
  layout.ink = any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{box.x / 2, box.y / 2, 0, 0};
  return layout;
}

bool Fits(const TextLayout& layout, Vec2 box, float margin) {
  const Rect& ink = layout.ink;
  return ink.w <= box.x - 2 * margin && ink.h <= box.y - 2 * margin && ink.x >= 0 && ink.y >= 0 &&
         ink.x + ink.w <= box.x && ink.y + ink.h <= box.y;
}

}  // namespace

TextLayout FitText(const TextMeasure& measure, const std::string& text, int fontSize, Vec2 box,
                   TextAlign align) {
  const float margin = kTextMargin * std::min(box.x, box.y);
  const bool breakable = text.find(' ') != std::string::npos;
  const auto layoutAt = [&](int size) {
    const float wrap = breakable ? box.x - 2 * margin : 1e9f;
    return LayOut(measure, BreakLines(measure, text, size, wrap), size, box, align);
  };
  TextLayout best = layoutAt(std::max(1, fontSize));
  if (best.fontSize <= 1 || Fits(best, box, margin)) return best;
  // The largest size that fits, between 1 (taken when nothing fits) and fontSize.
  int low = 1, high = best.fontSize - 1;
  best = layoutAt(1);
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    TextLayout candidate = layoutAt(mid);
    if (Fits(candidate, box, margin)) {
      best = std::move(candidate);
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return best;
}

}  // namespace engine
