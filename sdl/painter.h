// Turns an engine::DrawList into pixels on an SDL_Renderer: rounded and
// pictured rectangles with alpha blending, and texts in the Hangul-capable font.
// The window and the headless screenshots share it.
#pragma once

#include <string>

#include <SDL.h>

#include "engine/draw_list.h"
#include "sdl/geometry_batch.h"
#include "sdl/pictures.h"
#include "sdl/sprite_cache.h"
#include "sdl/text_cache.h"
#include "sdl/viewport.h"

namespace sdl {

class Painter {
 public:
  // Reads fonts.json and pictures.json from `assetsDir`; throws std::runtime_error.
  Painter(SDL_Renderer* renderer, const std::string& assetsDir);

  // Draws the frame: black bars around the screen, its clear colour, then every
  // command in order. The caller presents.
  void Paint(const engine::DrawList& list, const Viewport& view);

 private:
  void PaintBars(const engine::DrawList& list, const Viewport& view);
  void PaintRect(const engine::DrawCommand& cmd, const SDL_FRect& rect);
  void PaintPicture(const std::vector<PictureShape>& shapes, const engine::DrawCommand& cmd,
                    const SDL_FRect& rect);
  void PaintRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  void Blit(SDL_Texture* texture, const SDL_FRect& rect, SDL_Color tint);
  void PaintText(const engine::DrawCommand& cmd, const SDL_FRect& rect, float scale);

  SDL_Renderer* renderer_;
  PictureTable pictures_;
  TextCache texts_;
  SpriteCache sprites_;
  GeometryBatch batch_;
};

}  // namespace sdl
