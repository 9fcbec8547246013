// The "NEW BEST" banner over the board: it pops up when the score passes the best
// score of all games, with a burst of sparks, and goes away by itself.
//
// Its node holds "PanNewBest" (the banner, hidden) and "NewBestSparks" (a
// ParticleBurst).
#pragma once

#include "board_view/particle_burst.h"
#include "engine/component.h"
#include "engine/node.h"
#include "engine/task.h"

class NewBestBanner : public engine::Component, public engine::InstanceSlot<NewBestBanner> {
 public:
  static constexpr double kPopSeconds = 0.25;
  static constexpr double kShownSeconds = 1.6;
  static constexpr int kSparks = 40;
  static constexpr float kSparkReach = 520;

  void Awake() override;
  // Shows the banner from the start, sparks included.
  void Show();

 private:
  engine::Task ShowFor();

  engine::Node* banner_ = nullptr;
  ParticleBurst* sparks_ = nullptr;
};
