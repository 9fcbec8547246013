// Curved shapes rendered once into textures and reused, tinted as they are
// drawn: a textured blit costs far less than the same shape as triangles in the
// software renderer. Shapes are rendered at sizes rounded up to steps about an
// eighth apart, so that a shape being scaled by an animation does not render its
// triangles every frame, then stretched once to the exact size asked: a blit that
// is not scaled costs less, and clipping it leaves the pixels it would draw whole.
// Sprites stay while the frames show them (texture_lru.h): a stepped sprite only
// while it is being stretched to new sizes, as an animation scales it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <SDL.h>

#include "sdl/geometry_batch.h"
#include "sdl/texture_lru.h"

namespace sdl {

class SpriteCache {
 public:
  // Draws a sprite's shapes, in white or their own colours, into `box`.
  using Drawing = std::function<void(GeometryBatch& batch, const SDL_FRect& box)>;

  explicit SpriteCache(SDL_Renderer* renderer, std::size_t maxEntries = 192,
                       std::size_t maxBytes = 6u << 20);

  // Whether the renderer can draw into textures; without, shapes are drawn as triangles.
  bool available() const { return available_; }

  // The `width` x `height` texture of `key`, drawn by `drawing` the first time.
  // Valid until the next Get; null on failure.
  SDL_Texture* Get(const std::string& key, int width, int height, const Drawing& drawing);

  // Marks the `width` x `height` texture of `key` as shown in this frame, drawn
  // again or not.
  void Keep(const std::string& key, int width, int height);
  // Ends a painted frame: the textures it neither drew nor kept go.
  void EndFrame() { cache_.EndFrame(); }

  // The size a sprite of `pixels` is rendered at before it is stretched.
  static int StepSize(int pixels);

 private:
  // A new blended target texture of that size, filled by `draw`.
  SDL_Texture* DrawInto(int width, int height, const std::function<void()>& draw);
  SDL_Texture* Render(int width, int height, const Drawing& drawing);
  SDL_Texture* Stretch(SDL_Texture* from, int width, int height);

  SDL_Renderer* renderer_;
  bool available_;
  TextureLru cache_;
};

}  // namespace sdl
