// The seam through which a headless session writes screenshots. The core draws
// nothing itself, so that it links no SDL; a program that takes screenshots
// links the PNG piece and hands over headless::PngScreenshots().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/engine.h"

namespace headless {

// Draws frames and writes them as picture files.
class ScreenshotWriter {
 public:
  virtual ~ScreenshotWriter() = default;
  // Draws `list` and writes it to `path`; throws std::runtime_error.
  virtual void Write(const engine::DrawList& list, const std::string& path) = 0;
};

// Makes the writer for the engine's screen (its size and assets folder), at the
// first screenshot. Throws std::runtime_error when it cannot.
using ScreenshotMaker =
    std::function<std::unique_ptr<ScreenshotWriter>(const engine::EngineOptions& screen)>;

}  // namespace headless
