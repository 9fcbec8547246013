#include "sdl/sprite_cache.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace sdl {
namespace {

std::string SizedKey(const std::string& key, int width, int height) {
  return key + '@' + std::to_string(width) + 'x' + std::to_string(height);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t maxEntries, std::size_t maxBytes)
    : renderer_(renderer),
      available_(SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      cache_(maxEntries, maxBytes) {}

int SpriteCache::StepSize(int pixels) {
  if (pixels <= 16) return std::max(pixels, 1);
  // Eight steps an octave: 17..32 in twos, 33..64 in fours, and so on.
  const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(pixels))) / 8;
  return (pixels + step - 1) / step * step;
}

SDL_Texture* SpriteCache::Get(const std::string& key, int width, int height,
                              const Drawing& drawing) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::string exactKey = SizedKey(key, width, height);
  if (SDL_Texture* exact = cache_.Find(exactKey).texture) return exact;
  const int w = StepSize(width), h = StepSize(height);
  if (w == width && h == height) return Add(std::move(exactKey), Render(w, h, drawing), w, h);
  const bool resizing = NoteStretch(key);
  std::string steppedKey = SizedKey(key, w, h);
  SDL_Texture* stepped = cache_.Find(steppedKey).texture;
  if (stepped) return Add(std::move(exactKey), Stretch(stepped, width, height), width, height);
  stepped = Render(w, h, drawing);
  if (!stepped) return nullptr;
  SDL_Texture* exact = Stretch(stepped, width, height);
  // A sprite shown at one size needs its stepped source no more; one that is
  // being resized draws its next sizes from it.
  if (resizing) {
    cache_.Add(std::move(steppedKey), {stepped, w, h});
  } else {
    SDL_DestroyTexture(stepped);
  }
  return Add(std::move(exactKey), exact, width, height);
}

SDL_Texture* SpriteCache::Add(std::string sizedKey, SDL_Texture* texture, int width, int height) {
  if (texture) cache_.Add(std::move(sizedKey), {texture, width, height});
  return texture;
}

bool SpriteCache::NoteStretch(const std::string& key) {
  Stretched& last = lastStretched_.try_emplace(key, Stretched{frame_, false}).first->second;
  // Several sizes in one frame are several objects, not one being resized.
  if (last.frame != frame_) last = {frame_, last.frame + 1 == frame_};
  return last.resizing;
}

void SpriteCache::EndFrame() {
  cache_.EndFrame();
  std::erase_if(lastStretched_, [this](const auto& entry) { return entry.second.frame < frame_; });
  ++frame_;
}

void SpriteCache::Keep(const std::string& key, int width, int height) {
  cache_.Find(SizedKey(key, std::max(width, 1), std::max(height, 1)));
}

SDL_Texture* SpriteCache::DrawInto(int width, int height, const std::function<void()>& draw) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  draw();
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* SpriteCache::Render(int width, int height, const Drawing& drawing) {
  SDL_Texture* texture = DrawInto(width, height, [&] {
    // Transparent white: a faded white edge blended onto it stays white.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    GeometryBatch batch;
    drawing(batch, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    batch.Flush(renderer_);
  });
  if (!texture) return nullptr;
  // Stretched a little smaller: nearest sampling would undo the soft edges.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SpriteCache::Stretch(SDL_Texture* from, int width, int height) {
  return DrawInto(width, height, [&] {
    // A plain copy of the stepped sprite, untinted: the tint is the blit's.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_RenderCopy(renderer_, from, nullptr, nullptr);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
  });
}

}  // namespace sdl
