// Small value types of the screen: points, sizes, rectangles and colours.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

// A point or a size in screen pixels.
struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

// An axis-aligned rectangle in window pixels: top-left corner, y downwards.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The bytes of a small value as one word, for comparing it in one step. (The
// browser build's standard library has no std::bit_cast; a copy of the bytes
// compiles to the same single load.)
template <class Word, class T>
Word WordOf(const T& value) {
  static_assert(sizeof(Word) == sizeof(T));
  Word word = 0;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

// An 8-bit RGBA colour.
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  // As one word: every tile and text write of a turn compares colours.
  friend bool operator==(Color a, Color b) {
    return WordOf<std::uint32_t>(a) == WordOf<std::uint32_t>(b);
  }
};
static_assert(sizeof(Color) == sizeof(std::uint32_t));

// Parses "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument otherwise.
Color ParseColor(const std::string& text);

// The "#RRGGBBAA" form of a colour.
std::string ColorText(Color c);

}  // namespace engine
