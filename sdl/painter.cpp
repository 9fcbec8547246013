#include "sdl/painter.h"

#include <algorithm>
#include <cmath>

#include "sdl/font_list.h"

namespace sdl {
namespace {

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
      texts_(renderer, FindTextFont(assetsDir + "/fonts.json")),
      sprites_(renderer) {}

void Painter::Paint(const engine::DrawList& list, const Viewport& view) {
  PaintBars(list, view);
  const SDL_FRect screen = ToOutput({0, 0, list.width, list.height}, view);
  auto command = list.commands.begin();
  // Painting in software is bound by memory: a screen-filling first panel makes
  // the clear colour beneath it a wasted layer.
  if (command == list.commands.end() || !CoversOpaquely(*command, list)) {
    batch_.AddRect(screen, ToSdl(list.clear));
  }
  for (; command != list.commands.end(); ++command) {
    const SDL_FRect rect = ToOutput(command->rect, view);
    if (command->kind == engine::DrawCommand::Kind::kText) {
      PaintText(*command, rect, view.scale);
    } else {
      PaintRect(*command, rect);
    }
  }
  batch_.Flush(renderer_);
}

void Painter::PaintBars(const engine::DrawList& list, const Viewport& view) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const float outW = static_cast<float>(w), outH = static_cast<float>(h);
  const float left = std::floor(view.x), top = std::floor(view.y);
  const float right = std::ceil(view.x + list.width * view.scale);
  const float bottom = std::ceil(view.y + list.height * view.scale);
  const SDL_Color black{0, 0, 0, 255};
  batch_.AddRect({0, 0, left, outH}, black);
  batch_.AddRect({right, 0, outW - right, outH}, black);
  batch_.AddRect({left, 0, right - left, top}, black);
  batch_.AddRect({left, bottom, right - left, outH - bottom}, black);
}

void Painter::PaintRect(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  const std::vector<PictureShape>* shapes =
      cmd.picture.empty() ? nullptr : pictures_.Find(cmd.picture);
  if (shapes) return PaintPicture(*shapes, cmd, rect);
  // Whole pixels, for the corners to meet the straight parts without a seam.
  const float radius = std::floor(std::min(cmd.cornerRadius * rect.w / std::max(cmd.rect.w, 1.0f),
                                           std::min(rect.w, rect.h) / 2));
  if (radius < 0.5f) return batch_.AddRect(rect, ToSdl(cmd.color));
  PaintRoundedRect(rect, radius, ToSdl(cmd.color));
}

void Painter::PaintPicture(const std::vector<PictureShape>& shapes, const engine::DrawCommand& cmd,
                           const SDL_FRect& rect) {
  if (!sprites_.available()) {
    for (const PictureShape& shape : shapes) {
      batch_.AddOutline(ShapeOutline(shape, rect), Tint(shape.color, cmd.color));
    }
    return;
  }
  const auto draw = [&shapes](GeometryBatch& batch, const SDL_FRect& box) {
    for (const PictureShape& shape : shapes)
      batch.AddOutline(ShapeOutline(shape, box), shape.color);
  };
  const int w = static_cast<int>(std::ceil(rect.w)), h = static_cast<int>(std::ceil(rect.h));
  Blit(sprites_.Get("picture " + cmd.picture, w, h, draw), rect, ToSdl(cmd.color));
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
    SDL_Texture* corner = sprites_.Get("corner " + std::to_string(k), r, r, draw);
    Blit(corner, {places[k].x, places[k].y, radius, radius}, color);
  }
}

void Painter::Blit(SDL_Texture* texture, const SDL_FRect& rect, SDL_Color tint) {
  if (!texture) return;
  // Shapes queued so far lie under this one.
  batch_.Flush(renderer_);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &rect);
}

void Painter::PaintText(const engine::DrawCommand& cmd, const SDL_FRect& rect, float scale) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize * scale)));
  // A text without spaces is never broken, only lets its box overflow: a long
  // number must not be split across lines.
  const bool breakable = cmd.text.find_first_of(" \t\n") != std::string::npos;
  const int wrap = breakable ? std::max(0, static_cast<int>(rect.w)) : 0;
  const TextCache::Texture t = texts_.Get(cmd.text, pixelSize, ToSdl(cmd.color), wrap, cmd.align);
  if (!t.texture) return;
  batch_.Flush(renderer_);
  float x = rect.x + (rect.w - static_cast<float>(t.width)) / 2;
  if (cmd.align == engine::TextAlign::kLeft) x = rect.x;
  if (cmd.align == engine::TextAlign::kRight) x = rect.x + rect.w - static_cast<float>(t.width);
  const float y = rect.y + (rect.h - static_cast<float>(t.height)) / 2;
  const SDL_Rect dest{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width,
                      t.height};
  SDL_RenderCopy(renderer_, t.texture, nullptr, &dest);
}

}  // namespace sdl
