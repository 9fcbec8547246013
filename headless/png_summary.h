// What a test needs to know of a screenshot: that it was drawn, not its pixels.
#pragma once

#include <cstddef>
#include <string>

namespace headless {

struct PngSummary {
  int width = 0;
  int height = 0;
  // Distinct RGBA colours among the pixels.
  std::size_t colours = 0;
};

// Reads a PNG; throws std::runtime_error when it cannot be read.
PngSummary SummarisePng(const std::string& path);

}  // namespace headless
