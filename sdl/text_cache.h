// Texts rendered with SDL2_ttf into textures, kept while they are shown: a
// label that shows the same text frame after frame is rendered once
// (texture_lru.h says when a texture goes).
#pragma once

#include <cstddef>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/node.h"
#include "sdl/texture_lru.h"

namespace sdl {

class TextCache {
 public:
  using Texture = TextureLru::Texture;

  // Opens `fontPath`; throws std::runtime_error when the font cannot be used.
  TextCache(SDL_Renderer* renderer, const std::string& fontPath, std::size_t maxEntries = 256,
            std::size_t maxBytes = 8u << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of `text` at `pixelSize` in `color`, broken into lines at
  // `wrapWidth` pixels (0: only at line breaks) and aligned within them. The
  // texture stays valid until the next Get. Null texture when nothing can be drawn.
  Texture Get(const std::string& text, int pixelSize, SDL_Color color, int wrapWidth,
              engine::TextAlign align);

  // Ends a painted frame: the texts it did not show go.
  void EndFrame() { cache_.EndFrame(); }

 private:
  Texture Render(const std::string& text, int pixelSize, SDL_Color color, int wrapWidth,
                 engine::TextAlign align);

  SDL_Renderer* renderer_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  TextureLru cache_;
};

}  // namespace sdl
