// The game's running clock, read once per frame by everything that waits.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;           // seconds since the first frame
  double deltaTime = 0;      // game time of the last frame (the frame driver's fixed step)
  std::uint64_t frame = 0;   // frames run so far
  int targetFrameRate = 60;  // frames per second the back end aims for
};

}  // namespace engine
