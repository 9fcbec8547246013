// Screenshots without a display: the window's painter on SDL's software
// renderer, drawing into a surface of the screen's size.
#pragma once

#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "headless/screenshots.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace sdl {
class Painter;
}

namespace headless {

class Canvas : public ScreenshotWriter {
 public:
  // A `width` x `height` canvas drawing with the fonts and pictures of `assetsDir`.
  // Throws std::runtime_error when the surface, renderer or painter cannot be made.
  Canvas(const std::string& assetsDir, int width, int height);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Paints `list` scaled to fit the canvas.
  void Paint(const engine::DrawList& list);
  // Paints `list` and writes the canvas as a PNG; throws std::runtime_error.
  void Write(const engine::DrawList& list, const std::string& path) override;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::Painter> painter_;
};

// Screenshots as PNG files, each on a canvas of the screen's size.
ScreenshotMaker PngScreenshots();

}  // namespace headless
