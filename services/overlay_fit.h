// The services overlays' fit to the screen: the dim backdrop covers it and each card,
// laid out on the game's reference screen, is scaled to fit inside it, no smaller than
// the touch and reading minimums ask while it still fits. An overlay's
// OverlayFit component fits it again when the screen takes a new size (a phone
// turned, a window resized) while it is open.
#pragma once

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace services {

// Sizes `overlay` to the screen of `engine` and scales the cards on it to fit.
void FitOverlay(engine::Node& overlay, const engine::Engine& engine);

class OverlayFit : public engine::Component {
 public:
  // Fits again what was shown before this component started.
  void Start() override { FitOverlay(node(), engine()); }
  void OnScreenResize() override { FitOverlay(node(), engine()); }
};

}  // namespace services
