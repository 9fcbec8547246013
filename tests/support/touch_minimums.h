// The touch and reading minimums of a view, checked from a dump's `layout`: every
// control a player taps at least 48 dp on its short side, every text drawn at 12 sp
// or more, and at least 8 dp between neighbouring controls (1 sp = 1 dp; a dp is
// the screen width / 411 on a phone, / 800 on the 1600-pixel tablet).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "nlohmann/json.hpp"

namespace touch {

inline float DpPixels(float screenWidth) {
  return screenWidth >= 1600 ? screenWidth / 800 : screenWidth / 411;
}

// Every width from the smallest phone to the tablet, upright and as tall as a phone of
// that width, up to 2560: the minimums must hold between the phone sizes too, where a
// layout's scale that holds at one width can fall short at the next.
inline std::vector<std::pair<float, float>> SweptSizes() {
  std::vector<std::pair<float, float>> sizes;
  for (int width = 720; width <= 1600; ++width) {
    sizes.emplace_back(static_cast<float>(width),
                       static_cast<float>(std::min(2560, width * 16 / 9)));
  }
  return sizes;
}

struct Rect {
  float x, y, w, h;
};

inline Rect RectOf(const nlohmann::json& entry) {
  const auto& b = entry.at("box");
  return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// The gap between two boxes: along the axis they are apart on, 0 when they touch or overlap.
inline float Gap(const Rect& a, const Rect& b) {
  const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return std::max({dx, dy, 0.0f});
}

inline bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The shown controls and texts under `root`, by name (the first shown of a name).
inline void Collect(const engine::Node& node, std::vector<std::string>& controls,
                    std::vector<std::string>& texts) {
  if (!node.activeSelf()) return;
  const engine::NodeKind kind = node.kind();
  if (kind == engine::NodeKind::kButton || kind == engine::NodeKind::kToggle ||
      kind == engine::NodeKind::kSlider) {
    controls.push_back(node.name());
  }
  if (kind == engine::NodeKind::kText) texts.push_back(node.name());
  for (const auto& child : node.children()) Collect(*child, controls, texts);
}

// Checks the minimums of the shown objects under `root`; a little slack for rounding.
// Controls whose names start with `grid` are the cells of one grid, which touch
// edge to edge by design: each needs the size and the gap from the other controls,
// not from its fellow cells.
inline void ExpectMinimums(const nlohmann::json& layout, const engine::Node& root,
                           float screenWidth, std::string_view grid = {}) {
  const auto inGrid = [grid](const std::string& name) {
    return !grid.empty() && name.starts_with(grid);
  };
  const float dp = DpPixels(screenWidth);
  std::vector<std::string> controls, texts;
  Collect(root, controls, texts);
  for (const std::string& name : controls) {
    const Rect r = RectOf(layout.at(name));
    EXPECT_GE(std::min(r.w, r.h) + 1, 48 * dp) << name << " is too small to tap";
    for (const std::string& other : controls) {
      if (other <= name || (inGrid(name) && inGrid(other))) continue;
      const Rect o = RectOf(layout.at(other));
      // A control inside another (a reward button's parts) is no neighbour of it.
      if (Contains(r, o) || Contains(o, r)) continue;
      EXPECT_GE(Gap(r, o) + 1, 8 * dp) << name << " and " << other << " are too close";
    }
  }
  for (const std::string& name : texts) {
    const nlohmann::json& entry = layout.at(name);
    if (entry.at("ink").at(2).get<float>() <= 0) continue;  // nothing drawn
    EXPECT_GE(entry.at("fontSize").get<float>() + 0.5f, 12 * dp) << "the text of " << name;
  }
}

}  // namespace touch
