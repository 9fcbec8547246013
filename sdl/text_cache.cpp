/*
 * Draws texts with SDL_ttf and keeps the textures under a key of everything passed to Get. Get
 * asks the cache first and calls Render only on a miss, after which the cache owns the texture.
 * One font serves all texts, so Render sets its size and alignment before drawing. The renderer
 * must outlive this object, whose cache destroys its textures last.
 */
#include "sdl/text_cache.h"

#include <stdexcept>

namespace sdl {
namespace {

// The size the font is opened at; every text sets its own size before drawing.
constexpr int kOpeningSize = 32;

std::string CacheKey(const std::string& text, int pixelSize, SDL_Color c, int wrapWidth,
                     engine::TextAlign align) {
  std::string key = text;
  // Ends the text, so that its digits cannot run into the size: "1" at size 23 and "12" at size 3
  // would otherwise both start with "123". The commas part the numbers; the colour and alignment
  // take one byte each.
  key += '\0';
  key += std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',';
  key += static_cast<char>(c.r);
  key += static_cast<char>(c.g);
  key += static_cast<char>(c.b);
  key += static_cast<char>(c.a);
  key += static_cast<char>(align);
  return key;
}

int WrappedAlign(engine::TextAlign align) {
  switch (align) {
    case engine::TextAlign::kLeft:
      return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::kRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case engine::TextAlign::kCentre:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath, std::size_t maxEntries,
                     std::size_t maxBytes)
    : renderer_(renderer), cache_(maxEntries, maxBytes) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  font_ = TTF_OpenFont(fontPath.c_str(), kOpeningSize);
  if (!font_) {
    // The destructor does not run when a constructor throws, so TTF_Init is undone here, after the
    // message is copied.
    const std::string error = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error("cannot open font " + fontPath + ": " + error);
  }
  fontSize_ = kOpeningSize;
}

TextCache::~TextCache() {
  // The font must be closed while SDL_ttf is still running.
  TTF_CloseFont(font_);
  TTF_Quit();
}

TextCache::Texture TextCache::Get(const std::string& text, int pixelSize, SDL_Color color,
                                  int wrapWidth, engine::TextAlign align) {
  std::string key = CacheKey(text, pixelSize, color, wrapWidth, align);
  if (const Texture kept = cache_.Find(key); kept.texture) return kept;
  const Texture texture = Render(text, pixelSize, color, wrapWidth, align);
  // A failed drawing is not kept, so the next Get for it tries again.
  if (texture.texture) cache_.Add(std::move(key), texture);
  return texture;
}

TextCache::Texture TextCache::Render(const std::string& text, int pixelSize, SDL_Color color,
                                     int wrapWidth, engine::TextAlign align) {
  // The size is recorded only when setting it worked, so a failure is retried by the next text.
  // Skipping an unchanged size spares the glyphs SDL_ttf has already rendered, which setting a
  // size discards.
  if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
  TTF_SetFontWrappedAlign(font_, WrappedAlign(align));
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), color, static_cast<Uint32>(wrapWidth));
  if (!surface) return {};
  Texture texture{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace sdl
