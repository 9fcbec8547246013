// The boxes of a dump's `layout` and the phone screens the layout tests run on:
// every common phone size, in both languages.
#pragma once

#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace layout {

struct Screen {
  int width;
  int height;
  int language;  // LangSelect: 0 English, 1 Korean
};

inline std::string Name(const Screen& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.language ? "_ko" : "_en");
}

inline std::vector<Screen> PhoneScreens() {
  const int sizes[][2] = {{720, 1280},  {750, 1334},  {828, 1792},  {900, 1600},  {1000, 1778},
                          {1080, 1920}, {1080, 2340}, {1080, 2400}, {1170, 2532}, {1284, 2778},
                          {1440, 2560}, {1440, 3200}, {1600, 2560}};
  std::vector<Screen> screens;
  for (int language : {0, 1}) {
    for (const auto& s : sizes) screens.push_back({s[0], s[1], language});
  }
  return screens;
}

struct Box {
  float x, y, w, h;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
};

inline Box ToBox(const nlohmann::json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// Boxes that share an edge do not overlap; a rounding error of a pixel does not count.
inline constexpr float kSlack = 0.5f;

inline bool Overlap(const Box& a, const Box& b) {
  return a.x + kSlack < b.right() && b.x + kSlack < a.right() && a.y + kSlack < b.bottom() &&
         b.y + kSlack < a.bottom();
}

inline bool Within(const Box& inner, const Box& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

}  // namespace layout
