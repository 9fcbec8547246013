// Curved shapes rendered once into textures and reused, tinted as they are
// drawn: a textured blit costs far less than the same shape as triangles in the
// software renderer. Shapes are rendered at sizes rounded up to steps about an
// eighth apart, so that a shape being scaled by an animation does not render its
// triangles every frame, then stretched once to the exact size asked: a blit that
// is not scaled costs less, and clipping it leaves the pixels it would draw whole.
// Sprites stay while the frames show them (texture_lru.h). A stepped sprite goes
// as soon as it is stretched, unless the sprite is being resized (stretched to a
// new size in the painted frame before too, as an animation scales it): then it
// stays while it is stretched to new sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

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
  void EndFrame();

  // The size a sprite of `pixels` is rendered at before it is stretched.
  static int StepSize(int pixels);

 private:
  // A new blended target texture of that size, filled by `draw`.
  SDL_Texture* DrawInto(int width, int height, const std::function<void()>& draw);
  SDL_Texture* Render(int width, int height, const Drawing& drawing);
  SDL_Texture* Stretch(SDL_Texture* from, int width, int height);
  // Keeps `texture` (if any) under `sizedKey` and returns it.
  SDL_Texture* Add(std::string sizedKey, SDL_Texture* texture, int width, int height);
  // Records that `key` is stretched to a new size in this frame; true when it
  // was in the painted frame before too, as an animation resizes it.
  bool NoteStretch(const std::string& key);

  SDL_Renderer* renderer_;
  bool available_;
  TextureLru cache_;
  struct Stretched {
    std::uint64_t frame;  // the painted frame it was last stretched in
    bool resizing;        // whether it was stretched in the frame before that one too
  };
  std::uint64_t frame_ = 0;
  // The sprites stretched in the last painted frame or this one.
  std::unordered_map<std::string, Stretched> lastStretched_;
};

}  // namespace sdl
