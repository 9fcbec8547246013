#include "sdl/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/font_list.h"
#include "sdl/damage.h"

namespace sdl {
namespace {

// How far a text's shadow falls below and to the right of it, in output pixels.
int ShadowOffset(const engine::DrawCommand& cmd, float scale) {
  return std::max(1, static_cast<int>(std::lround(cmd.fontSize * scale / 24)));
}

SDL_Color ToSdl(engine::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// A picture's own colour tinted by the object's, as a multiply.
SDL_Color Tint(SDL_Color own, engine::Color tint) {
  auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  return {mul(own.r, tint.r), mul(own.g, tint.g), mul(own.b, tint.b), mul(own.a, tint.a)};
}

// Whether `cmd` is an opaque plain rectangle over the whole screen.
bool CoversOpaquely(const engine::DrawCommand& cmd, const engine::DrawList& list) {
  return cmd.kind == engine::DrawCommand::Kind::kRect && cmd.color.a == 255 &&
         cmd.picture.empty() && cmd.cornerRadius < 0.5f && cmd.rect.x <= 0 && cmd.rect.y <= 0 &&
         cmd.rect.x + cmd.rect.w >= list.width && cmd.rect.y + cmd.rect.h >= list.height;
}

// The rounded corners' radius of a plain rectangle drawn in `rect`, in whole
// pixels, for the corners to meet the straight parts without a seam.
float CornerRadius(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  return std::floor(std::min(cmd.cornerRadius * rect.w / std::max(cmd.rect.w, 1.0f),
                             std::min(rect.w, rect.h) / 2));
}

// The sprite key of each of the four corner quarter discs.
const std::string& CornerKey(int corner) {
  static const std::string keys[] = {"corner 0", "corner 1", "corner 2", "corner 3"};
  return keys[corner];
}

// The whole picture's box; a share below 1 shows its left part in `rect`.
SDL_FRect WholePicture(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  const float share = std::clamp(cmd.pictureShare, 0.001f, 1.0f);
  return {rect.x, rect.y, share < 1 ? rect.w / share : rect.w, rect.h};
}

std::string PictureKey(const engine::DrawCommand& cmd) {
  return "picture " + cmd.picture;
}

// The output rectangle, its edges on whole pixels: the renderer rounds a
// rectangle's corner and size apart, which would leave seams between the parts
// of a rounded rectangle and between neighbouring panels.
SDL_FRect ToOutput(const engine::Rect& r, const Viewport& view) {
  const float left = std::round(r.x * view.scale + view.x);
  const float top = std::round(r.y * view.scale + view.y);
  const float right = std::round((r.x + r.w) * view.scale + view.x);
  const float bottom = std::round((r.y + r.h) * view.scale + view.y);
  return {left, top, right - left, bottom - top};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const std::string& assetsDir)
    : renderer_(renderer),
      pictures_(PictureTable::Load(assetsDir + "/pictures.json")),
      texts_(renderer, engine::FindTextFont(assetsDir + "/fonts.json")),
      sprites_(renderer) {}

void Painter::Paint(const engine::DrawList& list, const Viewport& view) {
  MeasureAreas(list, view);
  PaintWithin(list, view, nullptr);
  FinishFrame(list, view);
}

void Painter::PaintChanges(const engine::DrawList& list, const Viewport& view) {
  if (!CanPaintChanges(list, view)) return Paint(list, view);
  MeasureAreas(list, view);
  const SDL_Rect output{0, 0, lastOutput_.x, lastOutput_.y};
  PaintBoxes(list, view,
             DamagedBoxes({last_.commands, lastAreas_}, {list.commands, areas_}, output));
  FinishFrame(list, view);
}

bool Painter::CanPaintChanges(const engine::DrawList& list, const Viewport& view) const {
  const SDL_Point output = OutputSize();
  // Without sprites, curved shapes are feathered past their rectangles.
  return sprites_.available() && output.x == lastOutput_.x && output.y == lastOutput_.y &&
         view.scale == lastView_.scale && view.x == lastView_.x && view.y == lastView_.y &&
         list.width == last_.width && list.height == last_.height && list.clear == last_.clear;
}

void Painter::PaintBoxes(const engine::DrawList& list, const Viewport& view,
                         const std::vector<SDL_Rect>& boxes) {
  for (const SDL_Rect& box : boxes) {
    SDL_RenderSetClipRect(renderer_, &box);
    PaintWithin(list, view, &box);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::PaintWithin(const engine::DrawList& list, const Viewport& view, const SDL_Rect* box) {
  PaintBars(list, view);
  const SDL_FRect screen = ToOutput({0, 0, list.width, list.height}, view);
  // Painting in software is bound by memory: a screen-filling first panel makes
  // the clear colour beneath it a wasted layer.
  if (list.commands.empty() || !CoversOpaquely(list.commands.front(), list)) {
    batch_.AddRect(screen, ToSdl(list.clear));
  }
  for (std::size_t k = 0; k < list.commands.size(); ++k) {
    if (box && !SDL_HasIntersection(box, &areas_[k])) continue;
    const engine::DrawCommand& command = list.commands[k];
    const SDL_FRect rect = ToOutput(command.rect, view);
    if (command.kind == engine::DrawCommand::Kind::kText) {
      PaintText(command, rect, view.scale);
    } else {
      PaintRect(command, rect);
    }
  }
  batch_.Flush(renderer_);
}

void Painter::FinishFrame(const engine::DrawList& list, const Viewport& view) {
  texts_.EndFrame();
  sprites_.EndFrame();
  last_ = list;
  std::swap(lastAreas_, areas_);
  lastView_ = view;
  lastOutput_ = OutputSize();
}

void Painter::MeasureAreas(const engine::DrawList& list, const Viewport& view) {
  areas_.clear();
  for (const engine::DrawCommand& command : list.commands) {
    areas_.push_back(Area(command, view));
    if (command.kind != engine::DrawCommand::Kind::kText) {
      KeepSprites(command, ToOutput(command.rect, view));
    }
  }
}

void Painter::KeepSprites(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  if (!sprites_.available()) return;
  if (!cmd.picture.empty() && pictures_.Find(cmd.picture)) {
    const SDL_FRect whole = WholePicture(cmd, rect);
    return sprites_.Keep(PictureKey(cmd), static_cast<int>(std::ceil(whole.w)),
                         static_cast<int>(std::ceil(whole.h)));
  }
  const float radius = CornerRadius(cmd, rect);
  if (radius < 0.5f) return;
  const int r = static_cast<int>(std::ceil(radius));
  for (int k = 0; k < 4; ++k) sprites_.Keep(CornerKey(k), r, r);
}

SDL_Rect Painter::Area(const engine::DrawCommand& cmd, const Viewport& view) {
  const SDL_FRect rect = ToOutput(cmd.rect, view);
  if (cmd.kind == engine::DrawCommand::Kind::kText) {
    SDL_Rect area = PlaceText(cmd, cmd.color, rect, view.scale).dest;
    if (cmd.shadow.a > 0) {
      // Its shadow is shown too, and its texture stays with the text's.
      PlaceText(cmd, cmd.shadow, rect, view.scale);
      const int offset = ShadowOffset(cmd, view.scale);
      area.w += offset;
      area.h += offset;
    }
    return area;
  }
  // Rectangles, pictures and rounded corners all stay within the rectangle.
  return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
          static_cast<int>(rect.h)};
}

SDL_Point Painter::OutputSize() const {
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

void Painter::PaintBars(const engine::DrawList& list, const Viewport& view) {
  const SDL_Point output = OutputSize();
  const float outW = static_cast<float>(output.x), outH = static_cast<float>(output.y);
  // The screen's own edges, so that no column is left between it and a bar.
  const SDL_FRect screen = ToOutput({0, 0, list.width, list.height}, view);
  const float right = screen.x + screen.w, bottom = screen.y + screen.h;
  const SDL_Color black{0, 0, 0, 255};
  batch_.AddRect({0, 0, screen.x, outH}, black);
  batch_.AddRect({right, 0, outW - right, outH}, black);
  batch_.AddRect({screen.x, 0, screen.w, screen.y}, black);
  batch_.AddRect({screen.x, bottom, screen.w, outH - bottom}, black);
}

void Painter::PaintRect(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  const std::vector<PictureShape>* shapes =
      cmd.picture.empty() ? nullptr : pictures_.Find(cmd.picture);
  if (shapes) return PaintPicture(*shapes, cmd, rect);
  const float radius = CornerRadius(cmd, rect);
  if (radius < 0.5f) return batch_.AddRect(rect, ToSdl(cmd.color));
  PaintRoundedRect(rect, radius, ToSdl(cmd.color));
}

void Painter::PaintPicture(const std::vector<PictureShape>& shapes, const engine::DrawCommand& cmd,
                           const SDL_FRect& rect) {
  const float share = std::clamp(cmd.pictureShare, 0.001f, 1.0f);
  const SDL_FRect whole = WholePicture(cmd, rect);
  if (!sprites_.available()) return PaintPictureShapes(shapes, cmd, rect, whole);
  const auto draw = [&shapes](GeometryBatch& batch, const SDL_FRect& box) {
    for (const PictureShape& shape : shapes)
      batch.AddOutline(ShapeOutline(shape, box), shape.color);
  };
  const int w = static_cast<int>(std::ceil(whole.w)), h = static_cast<int>(std::ceil(whole.h));
  SDL_Texture* sprite = sprites_.Get(PictureKey(cmd), w, h, draw);
  if (share >= 1) return Blit(sprite, rect, ToSdl(cmd.color));
  const SDL_Rect shown{0, 0, std::max(1, static_cast<int>(std::lround(rect.w * w / whole.w))), h};
  Blit(sprite, rect, ToSdl(cmd.color), &shown);
}

void Painter::PaintPictureShapes(const std::vector<PictureShape>& shapes,
                                 const engine::DrawCommand& cmd, const SDL_FRect& rect,
                                 const SDL_FRect& whole) {
  const auto draw = [&] {
    for (const PictureShape& shape : shapes) {
      batch_.AddOutline(ShapeOutline(shape, whole), Tint(shape.color, cmd.color));
    }
  };
  if (whole.w <= rect.w) return draw();
  // Only the shown part: the clip of the boxes being painted, cut to `rect`.
  const SDL_Rect box{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                     static_cast<int>(rect.h)};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect previous{}, clip = box;
  if (clipped) {
    SDL_RenderGetClipRect(renderer_, &previous);
    if (!SDL_IntersectRect(&previous, &box, &clip)) return;
  }
  batch_.Flush(renderer_);
  SDL_RenderSetClipRect(renderer_, &clip);
  draw();
  batch_.Flush(renderer_);
  SDL_RenderSetClipRect(renderer_, clipped ? &previous : nullptr);
}

void Painter::PaintRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
  if (!sprites_.available()) return batch_.AddRoundedRect(rect, radius, color);
  for (const SDL_FRect& part : RoundedRectBody(rect, radius)) batch_.AddRect(part, color);
  // One white quarter disc a corner, its centre at the corner square's inner corner.
  const int r = static_cast<int>(std::ceil(radius));
  const SDL_FPoint centres[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};  // in units of the square
  const SDL_FPoint places[] = {{rect.x, rect.y},
                               {rect.x + rect.w - radius, rect.y},
                               {rect.x + rect.w - radius, rect.y + rect.h - radius},
                               {rect.x, rect.y + rect.h - radius}};
  for (int k = 0; k < 4; ++k) {
    const SDL_FPoint c = centres[k];
    const auto draw = [c](GeometryBatch& batch, const SDL_FRect& box) {
      batch.AddOutline(EllipseOutline({(c.x - 1) * box.w, (c.y - 1) * box.h, 2 * box.w, 2 * box.h}),
                       {255, 255, 255, 255});
    };
    SDL_Texture* corner = sprites_.Get(CornerKey(k), r, r, draw);
    Blit(corner, {places[k].x, places[k].y, radius, radius}, color);
  }
}

void Painter::Blit(SDL_Texture* texture, const SDL_FRect& rect, SDL_Color tint,
                   const SDL_Rect* source) {
  if (!texture) return;
  // Shapes queued so far lie under this one.
  batch_.Flush(renderer_);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyF(renderer_, texture, source, &rect);
}

void Painter::PaintText(const engine::DrawCommand& cmd, const SDL_FRect& rect, float scale) {
  batch_.Flush(renderer_);
  if (cmd.shadow.a > 0) {
    TextPlace place = PlaceText(cmd, cmd.shadow, rect, scale);
    if (!place.texture) return;
    const int offset = ShadowOffset(cmd, scale);
    place.dest.x += offset;
    place.dest.y += offset;
    SDL_RenderCopy(renderer_, place.texture, nullptr, &place.dest);
  }
  const TextPlace place = PlaceText(cmd, cmd.color, rect, scale);
  if (!place.texture) return;
  SDL_RenderCopy(renderer_, place.texture, nullptr, &place.dest);
}

Painter::TextPlace Painter::PlaceText(const engine::DrawCommand& cmd, engine::Color color,
                                      const SDL_FRect& rect, float scale) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize * scale)));
  // The engine has broken the text into its lines already (engine/text_fit.h).
  const TextCache::Texture t = texts_.Get(cmd.text, pixelSize, ToSdl(color), 0, cmd.align);
  if (!t.texture) return {};
  float x = rect.x + (rect.w - static_cast<float>(t.width)) / 2;
  if (cmd.align == engine::TextAlign::kLeft) x = rect.x;
  if (cmd.align == engine::TextAlign::kRight) x = rect.x + rect.w - static_cast<float>(t.width);
  const float y = rect.y + (rect.h - static_cast<float>(t.height)) / 2;
  return {t.texture,
          {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width, t.height}};
}

}  // namespace sdl
