// Bounds on JSON read from files: a nesting depth and a size, checked before a
// parser sees the text, so that a hostile file costs neither the stack nor the heap.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

struct JsonBounds {
  std::size_t maxBytes;
  int maxDepth;  // arrays and objects inside one another
};

// Bounds of a settings file or a save record: small and flat.
inline constexpr JsonBounds kSmallJson{1 << 20, 64};
// Bounds of screen data and exported save files.
inline constexpr JsonBounds kLargeJson{16 << 20, 256};

// Throws std::runtime_error naming the bound `text` exceeds. Brackets inside
// strings do not count; the text need not be valid JSON.
void CheckJsonBounds(std::string_view text, JsonBounds bounds);

}  // namespace engine
