#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The scale `node` gets from a width rule's `scale` (0: the screen data's own).
Vec2 RuledScale(const Node& node, float scale) {
  return scale == 0 ? node.dataScale() : Vec2{scale, scale};
}

bool IsControl(NodeKind kind) {
  return kind == NodeKind::kButton || kind == NodeKind::kToggle || kind == NodeKind::kSlider;
}

// The least scale for the minimums of `node` and its children, whose scale within the
// group is `within` before the node's own.
float LeastScale(const Node& node, Vec2 within, float dp) {
  const Vec2 scale{within.x * node.localScale().x, within.y * node.localScale().y};
  float least = 0;
  if (IsControl(node.kind())) {
    const float shortSide = std::min(node.size().x * scale.x, node.size().y * scale.y);
    if (shortSide > 0) least = kTouchDp * dp / shortSide;
  } else if (node.kind() == NodeKind::kText) {
    // Texts are drawn at whole pixel sizes, rounded: the least size in whole pixels.
    const float font = static_cast<float>(static_cast<const Text&>(node).fontSize) * scale.y;
    if (font > 0) least = std::ceil(kTextSp * dp) / font;
  }
  for (const auto& child : node.children()) {
    least = std::max(least, LeastScale(*child, scale, dp));
  }
  return least;
}

}  // namespace

void ShowAll(std::initializer_list<Node*> nodes, bool shown) {
  for (Node* node : nodes) {
    if (node) node->SetActive(shown);
  }
}

void ScaleAll(std::initializer_list<Node*> nodes, float scale) {
  for (Node* node : nodes) {
    if (node) node->SetLocalScale(RuledScale(*node, scale));
  }
}

float TouchScale(const Node& group, float screenWidth) {
  float least = 0;
  for (const auto& child : group.children()) {
    least = std::max(least, LeastScale(*child, {1, 1}, DpPixels(screenWidth)));
  }
  return least;
}

void ScaleAllForTouch(std::initializer_list<Node*> nodes, float scale, float screenWidth) {
  for (Node* node : nodes) {
    if (!node) continue;
    const Vec2 ruled = RuledScale(*node, scale);
    const float least = TouchScale(*node, screenWidth);
    node->SetLocalScale({std::max(ruled.x, least), std::max(ruled.y, least)});
  }
}

}  // namespace engine
