/*
 * Draws a frame's draw list in memory and saves it as a PNG. The constructor builds a surface, a
 * software renderer on it and a painter on that, each needing the one before; Write paints first
 * and then saves the surface's pixels.
 */
#include "headless/canvas.h"

#include <cmath>
#include <stdexcept>

#include <SDL.h>

#include "headless/image_library.h"
#include "sdl/painter.h"

namespace headless {

Canvas::Canvas(const std::string& assetsDir, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  }
  // A constructor that throws never gets its destructor run, so the renderer and surface are
  // released by hand before the error goes on.
  try {
    painter_ = std::make_unique<sdl::Painter>(renderer_, assetsDir);
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    throw;
  }
}

Canvas::~Canvas() {
  // The painter goes first because it was built on the renderer; left to member destruction, it
  // would outlive it.
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void Canvas::Paint(const engine::DrawList& list) {
  painter_->Paint(list, sdl::FitViewport(list.width, list.height, surface_->w, surface_->h));
  SDL_RenderPresent(renderer_);
}

void Canvas::Write(const engine::DrawList& list, const std::string& path) {
  Paint(list);
  if (OpenImageLibrary().SavePNG(surface_, path.c_str()) != 0) {
    throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
  }
}

ScreenshotMaker PngScreenshots() {
  return [](const engine::EngineOptions& screen) {
    return std::make_unique<Canvas>(screen.assetsDir,
                                    static_cast<int>(std::lround(screen.screenWidth)),
                                    static_cast<int>(std::lround(screen.screenHeight)));
  };
}

}  // namespace headless
