// Curved shapes rendered once into textures and reused, tinted as they are
// drawn: a textured blit costs far less than the same shape as triangles in the
// software renderer. Shapes are rendered at sizes rounded up to steps about an
// eighth apart, so that a shape being scaled by an animation does not render its
// triangles every frame, then stretched once to the exact size asked: a blit that
// is not scaled costs less, and clipping it leaves the pixels it would draw whole.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "sdl/geometry_batch.h"

namespace sdl {

class SpriteCache {
 public:
  // Draws a sprite's shapes, in white or their own colours, into `box`.
  using Drawing = std::function<void(GeometryBatch& batch, const SDL_FRect& box)>;

  explicit SpriteCache(SDL_Renderer* renderer, std::size_t maxEntries = 192,
                       std::size_t maxBytes = 6u << 20);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Whether the renderer can draw into textures; without, shapes are drawn as triangles.
  bool available() const { return available_; }

  // The `width` x `height` texture of `key`, drawn by `drawing` the first time.
  // Valid until the next Get; null on failure.
  SDL_Texture* Get(const std::string& key, int width, int height, const Drawing& drawing);

  // The size a sprite of `pixels` is rendered at before it is stretched.
  static int StepSize(int pixels);

 private:
  struct Entry {
    std::string key;
    SDL_Texture* texture;
    std::size_t bytes;
  };
  SDL_Texture* Find(const std::string& key);
  void Add(std::string key, SDL_Texture* texture, int width, int height);
  // A new blended target texture of that size, filled by `draw`.
  SDL_Texture* DrawInto(int width, int height, const std::function<void()>& draw);
  SDL_Texture* Render(int width, int height, const Drawing& drawing);
  SDL_Texture* Stretch(SDL_Texture* from, int width, int height);
  void Evict();

  SDL_Renderer* renderer_;
  bool available_;
  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace sdl
