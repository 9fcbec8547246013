#include "engine/widgets.h"

namespace engine {

void ShowAll(std::initializer_list<Node*> nodes, bool shown) {
  for (Node* node : nodes) {
    if (node) node->SetActive(shown);
  }
}

void ScaleAll(std::initializer_list<Node*> nodes, float scale) {
  for (Node* node : nodes) {
    if (node) node->SetLocalScale(scale == 0 ? node->dataScale() : Vec2{scale, scale});
  }
}

}  // namespace engine
