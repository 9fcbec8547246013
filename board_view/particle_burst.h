// Sparks that fly out from a point and fade: the burst of a merge or of a new
// best. Each burst is one ring of a spark field the burst builds under its own
// node, which draws the sparks while they fly. Their directions are fixed by
// their number, so a burst takes nothing from the game's random source. With
// reduce motion on a burst sends no spark.
#pragma once

#include <array>

#include "board_view/spark_field.h"
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/task.h"

class ParticleBurst : public engine::Component {
 public:
  static constexpr int kSparks = SparkField::kSparks;
  static constexpr double kSeconds = SparkField::kSeconds;
  static constexpr float kSparkSize = SparkField::kSparkSize;

  void Awake() override;

  // Sends `count` sparks of `colour` out from `centre` (in this node's units),
  // flying up to `reach` units; sparks still flying from an earlier burst go on.
  void Burst(engine::Vec2 centre, int count, engine::Color colour, float reach);
  // Sparks flying now.
  int Flying() const { return field_->Flying(); }
  const SparkField& Field() const { return *field_; }

 private:
  using Direction = SparkField::Direction;

  engine::Task Fly();
  // How far each burst turns its star from the last one's: 0.7 radians.
  static Direction TurnPerBurst();
  // The turn between two neighbouring sparks of a ring of `count`.
  Direction RingStep(int count);

  SparkField* field_ = nullptr;
  bool flying_ = false;
  // The direction of the last burst's first spark: turned by a rotation at
  // each burst, so that a long session costs no more a burst than its start.
  Direction starts_{1, 0};
  // The turn from one spark of a ring of `count` to the next, by count, made
  // when first needed; zero until then.
  std::array<Direction, kSparks + 1> ringSteps_{};
};
