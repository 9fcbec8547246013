// Turns an engine::DrawList into pixels on an SDL_Renderer: rounded and
// pictured rectangles with alpha blending, and texts in the Hangul-capable font.
// The window and the headless screenshots share it.
#pragma once

#include <string>
#include <vector>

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

  // Draws the frame over the last one this painter drew, which the output must
  // still hold: only the boxes where the two differ, clipped to each. Draws it
  // all when the output, the viewport or the screen changed.
  void PaintChanges(const engine::DrawList& list, const Viewport& view);

 private:
  struct TextPlace {
    SDL_Texture* texture = nullptr;
    SDL_Rect dest{};
  };

  bool CanPaintChanges(const engine::DrawList& list, const Viewport& view) const;
  void PaintBoxes(const engine::DrawList& list, const Viewport& view,
                  const std::vector<SDL_Rect>& boxes);
  // Draws the commands whose areas meet `box` (all of them when null).
  void PaintWithin(const engine::DrawList& list, const Viewport& view, const SDL_Rect* box);
  // Remembers the frame drawn, and lets the caches drop what it did not use.
  void FinishFrame(const engine::DrawList& list, const Viewport& view);
  // The output pixels each command may touch; marks the sprites of them all as
  // shown, for the sprite cache to keep what is not drawn again.
  void MeasureAreas(const engine::DrawList& list, const Viewport& view);
  void KeepSprites(const engine::DrawCommand& cmd, const SDL_FRect& rect);
  SDL_Rect Area(const engine::DrawCommand& cmd, const Viewport& view);
  SDL_Point OutputSize() const;
  void PaintBars(const engine::DrawList& list, const Viewport& view);
  void PaintRect(const engine::DrawCommand& cmd, const SDL_FRect& rect);
  void PaintPicture(const std::vector<PictureShape>& shapes, const engine::DrawCommand& cmd,
                    const SDL_FRect& rect);
  // The picture's shapes as triangles in `whole`, of which only `rect` is shown.
  void PaintPictureShapes(const std::vector<PictureShape>& shapes, const engine::DrawCommand& cmd,
                          const SDL_FRect& rect, const SDL_FRect& whole);
  void PaintRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  // Draws `source` of the texture (all of it when null) into `rect`.
  void Blit(SDL_Texture* texture, const SDL_FRect& rect, SDL_Color tint,
            const SDL_Rect* source = nullptr);
  void PaintText(const engine::DrawCommand& cmd, const SDL_FRect& rect, float scale);
  // Where `cmd`'s text is drawn in `color`, and its texture.
  TextPlace PlaceText(const engine::DrawCommand& cmd, engine::Color color, const SDL_FRect& rect,
                      float scale);

  SDL_Renderer* renderer_;
  PictureTable pictures_;
  TextCache texts_;
  SpriteCache sprites_;
  GeometryBatch batch_;
  // The output pixels each command of the frame being drawn may touch.
  std::vector<SDL_Rect> areas_;
  // The last frame drawn, with its areas, for PaintChanges to compare with.
  engine::DrawList last_;
  std::vector<SDL_Rect> lastAreas_;
  Viewport lastView_;
  SDL_Point lastOutput_{-1, -1};
};

}  // namespace sdl
