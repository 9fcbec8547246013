// SDL2_image, opened by the first screenshot instead of at start: the library
// and the image codecs it pulls in (TIFF, JPEG, WebP and theirs) are not needed
// by a window, nor by a headless run that takes no screenshot.
#pragma once

#include <SDL_image.h>

#include <string>

namespace headless {

// The SDL2_image calls the screenshots make.
struct ImageLibrary {
  SDL_Surface* (*Load)(const char* path);
  int (*SavePNG)(SDL_Surface* surface, const char* path);
};

// The library, loaded on the first call (safe from any thread); throws
// std::runtime_error when it cannot be loaded.
const ImageLibrary& OpenImageLibrary();

}  // namespace headless
