#include "services/overlay_fit.h"

#include <algorithm>

#include "engine/widgets.h"

namespace services {
namespace {

// The overlays are laid out on the game's reference screen and scaled to fit.
constexpr engine::Vec2 kReference{1440, 2560};

// The reference screen's scale, raised where that would shrink the card's controls and
// texts below the touch and reading minimums, but never so far that the card leaves the
// screen.
float CardScale(const engine::Node& card, float width, float height) {
  const float fit = std::min(width / kReference.x, height / kReference.y);
  const float room = std::min(width / card.size().x, height / card.size().y);
  return std::min(std::max(fit, engine::TouchScale(card, width)), room);
}

}  // namespace

void FitOverlay(engine::Node& overlay, const engine::Engine& engine) {
  const float width = engine.screenWidth();
  const float height = engine.screenHeight();
  overlay.SetSize({width, height});
  for (const auto& card : overlay.children()) {
    const float scale = CardScale(*card, width, height);
    card->SetLocalScale({scale, scale});
  }
}

}  // namespace services
