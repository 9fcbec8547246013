// The first game's hint: a pulsing ring of dots around one tile, the one whose
// tap makes a group. The dots are images the ring builds under its own node;
// they catch no tap. With reduce motion on, the ring stands still.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/task.h"

class HintRing : public engine::Component {
 public:
  static constexpr int kDots = 16;
  static constexpr float kDotSize = 22;
  static constexpr float kRadius = 150;
  static constexpr double kPulseSeconds = 1.0;
  // Each time the ring shows, it pulses this many times and then holds still,
  // so that a board left waiting stops redrawing.
  static constexpr int kPulses = 4;

  void Awake() override;

  // Rings the tile at `centre` (in the units of the ring's parent).
  void Show(engine::Vec2 centre);
  void Hide();
  bool Shown() const { return node().activeSelf(); }

 private:
  engine::Task Pulse();
  void Place(float radius, float opacity);

  std::array<engine::Image*, kDots> dots_{};
  bool pulsing_ = false;
};
