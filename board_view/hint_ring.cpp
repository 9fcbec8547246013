/*
 * Builds its dots once and afterwards only moves and fades them, through Place. The node's active
 * state is the ring's on/off flag: Pulse reads it at each turn of its loop, so hiding the ring
 * ends the pulsing as well. Show uses pulsing_ to leave a running pulse as it is.
 */
#include "board_view/hint_ring.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/engine.h"
#include "engine/palette.h"
#include "state/view_settings.h"

void HintRing::Awake() {
  for (int i = 0; i < kDots; ++i) {
    auto dot = std::make_unique<engine::Image>(node().name() + "Dot" + std::to_string(i));
    dot->catchesTaps = false;
    dot->cornerRadius = kDotSize / 2;
    dot->SetSize({kDotSize, kDotSize});
    dot->color = engine::PaletteColor("white");
    dots_[i] = static_cast<engine::Image*>(node().AddChild(std::move(dot)));
  }
  Place(kRadius, 1);
  node().SetActive(false);
}

void HintRing::Show(engine::Vec2 centre) {
  node().SetLocalPosition(centre);
  node().SetActive(true);
  Place(kRadius, 1);
  if (!pulsing_ && !view_settings::Current().reduceMotion) StartCoroutine(Pulse());
}

void HintRing::Hide() {
  node().SetActive(false);
}

engine::Task HintRing::Pulse() {
  pulsing_ = true;
  const double started = engine().time();
  for (double t = 0; Shown() && t < kPulses * kPulseSeconds; t = engine().time() - started) {
    const double wave = std::sin(2 * std::numbers::pi * t / kPulseSeconds);
    // A quarter into a pulse, wave is 1: radius 150 * 0.92 = 138, full opacity. At three quarters
    // it is -1: radius 162, opacity 0.5.
    Place(kRadius * static_cast<float>(1 - 0.08 * wave), static_cast<float>(0.75 + 0.25 * wave));
    co_await engine::NextFrame{};
  }
  Place(kRadius, 1);
  pulsing_ = false;
}

void HintRing::Place(float radius, float opacity) {
  for (int i = 0; i < kDots; ++i) {
    const double angle = 2 * std::numbers::pi * i / kDots;
    dots_[i]->SetLocalPosition({radius * static_cast<float>(std::cos(angle)),
                                radius * static_cast<float>(std::sin(angle))});
    dots_[i]->SetOpacity(opacity);
  }
}
