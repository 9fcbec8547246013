#include "sdl/painter.h"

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

SDL_FRect ToOutput(const engine::Rect& r, const Viewport& view) {
  return {r.x * view.scale + view.x, r.y * view.scale + view.y, r.w * view.scale,
          r.h * view.scale};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const std::string& assetsDir)
    : renderer_(renderer),
      pictures_(PictureTable::Load(assetsDir + "/pictures.json")),
      texts_(renderer, FindTextFont(assetsDir + "/fonts.json")) {}

void Painter::Paint(const engine::DrawList& list, const Viewport& view) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  batch_.AddRect(ToOutput({0, 0, list.width, list.height}, view), ToSdl(list.clear));
  for (const engine::DrawCommand& cmd : list.commands) {
    const SDL_FRect rect = ToOutput(cmd.rect, view);
    if (cmd.kind == engine::DrawCommand::Kind::kText) {
      PaintText(cmd, rect, view.scale);
    } else {
      PaintRect(cmd, rect);
    }
  }
  batch_.Flush(renderer_);
}

void Painter::PaintRect(const engine::DrawCommand& cmd, const SDL_FRect& rect) {
  const std::vector<PictureShape>* shapes =
      cmd.picture.empty() ? nullptr : pictures_.Find(cmd.picture);
  if (shapes) {
    for (const PictureShape& shape : *shapes) {
      batch_.AddOutline(ShapeOutline(shape, rect), Tint(shape.color, cmd.color));
    }
    return;
  }
  const float radius = cmd.cornerRadius * rect.w / std::max(cmd.rect.w, 1.0f);
  if (radius < 0.5f) {
    batch_.AddRect(rect, ToSdl(cmd.color));
  } else {
    batch_.AddOutline(RoundedRectOutline(rect, radius), ToSdl(cmd.color));
  }
}

void Painter::PaintText(const engine::DrawCommand& cmd, const SDL_FRect& rect, float scale) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize * scale)));
  const int wrap = std::max(0, static_cast<int>(rect.w));
  const TextCache::Texture t = texts_.Get(cmd.text, pixelSize, ToSdl(cmd.color), wrap, cmd.align);
  if (!t.texture) return;
  // Shapes queued so far lie under this text.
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
