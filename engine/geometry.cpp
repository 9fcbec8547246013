/*
 * Converts colours between their hex text and four 8-bit channels. ColorText writes the alpha even
 * when ParseColor had to fill it in, so "#102030" comes back as "#102030FF".
 */
#include "engine/geometry.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    throw std::invalid_argument("colour '" + text + "' is not #RRGGBB or #RRGGBBAA");
  }
  // Alpha starts opaque and is overwritten only by the fourth pair of digits.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("colour '" + text + "' has a non-hex digit");
    // Two digits make one channel: "7F" gives 7 * 16 + 15 = 127.
    channels[c] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorText(Color c) {
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace engine
