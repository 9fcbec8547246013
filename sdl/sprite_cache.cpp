#include "sdl/sprite_cache.h"

#include <algorithm>
#include <bit>

namespace sdl {

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t maxEntries, std::size_t maxBytes)
    : renderer_(renderer),
      available_(SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      maxEntries_(maxEntries),
      maxBytes_(maxBytes) {}

SpriteCache::~SpriteCache() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
}

int SpriteCache::StepSize(int pixels) {
  if (pixels <= 16) return std::max(pixels, 1);
  // Eight steps an octave: 17..32 in twos, 33..64 in fours, and so on.
  const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(pixels))) / 8;
  return (pixels + step - 1) / step * step;
}

SDL_Texture* SpriteCache::Get(const std::string& key, int width, int height,
                              const Drawing& drawing) {
  const int w = StepSize(width), h = StepSize(height);
  std::string fullKey = key + '@' + std::to_string(w) + 'x' + std::to_string(h);
  if (auto it = index_.find(fullKey); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->texture;
  }
  SDL_Texture* texture = Render(w, h, drawing);
  if (!texture) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
  entries_.push_front({std::move(fullKey), texture, bytes});
  index_[entries_.front().key] = entries_.begin();
  bytes_ += bytes;
  Evict();
  return texture;
}

SDL_Texture* SpriteCache::Render(int width, int height, const Drawing& drawing) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  // Transparent white: a faded white edge blended onto it stays white.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
  SDL_RenderClear(renderer_);
  GeometryBatch batch;
  drawing(batch, {0, 0, static_cast<float>(width), static_cast<float>(height)});
  batch.Flush(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Drawn a little smaller than rendered: nearest sampling would undo the soft edges.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void SpriteCache::Evict() {
  while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Entry& last = entries_.back();
    SDL_DestroyTexture(last.texture);
    bytes_ -= last.bytes;
    index_.erase(last.key);
    entries_.pop_back();
  }
}

}  // namespace sdl
