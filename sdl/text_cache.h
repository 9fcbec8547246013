// Texts rendered with SDL2_ttf into textures, kept while they are in use: a
// label that shows the same text frame after frame is rendered once. The least
// recently used textures go when the cache outgrows its count or byte budget.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/node.h"

namespace sdl {

class TextCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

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

 private:
  struct Entry {
    std::string key;
    Texture texture;
    std::size_t bytes = 0;
  };
  Texture Render(const std::string& text, int pixelSize, SDL_Color color, int wrapWidth,
                 engine::TextAlign align);
  void Evict();

  SDL_Renderer* renderer_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace sdl
