/*
 * Scans the text once, keeping just a depth and an in-string flag, and stops with an exception at
 * the first bound exceeded.
 */
#include "engine/json_bounds.h"

#include <stdexcept>
#include <string>

namespace engine {

void CheckJsonBounds(std::string_view text, JsonBounds bounds) {
  if (text.size() > bounds.maxBytes)
    throw std::runtime_error("more than " + std::to_string(bounds.maxBytes) + " bytes of JSON");
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The bound itself is allowed: with maxDepth 64 the 65th open bracket throws.
      if (++depth > bounds.maxDepth)
        throw std::runtime_error("JSON nested deeper than " + std::to_string(bounds.maxDepth) +
                                 " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

}  // namespace engine
