/*
 * Reduces a picture file to its size and its count of distinct colours: the image library decodes
 * it, SDL converts it to one 32-bit layout, and a set collects the pixel values.
 */
#include "headless/png_summary.h"

#include <stdexcept>
#include <unordered_set>

#include <SDL.h>

#include "headless/image_library.h"

namespace headless {

PngSummary SummarisePng(const std::string& path) {
  SDL_Surface* loaded = OpenImageLibrary().Load(path.c_str());
  if (!loaded) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
  std::unordered_set<Uint32> colours;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows start `pitch` bytes apart, which can be more than four times the width, so the offset
    // is counted in bytes.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    colours.insert(row, row + rgba->w);
  }
  PngSummary summary{rgba->w, rgba->h, colours.size()};
  SDL_FreeSurface(rgba);
  return summary;
}

}  // namespace headless
