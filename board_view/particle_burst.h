// Sparks that fly out from a point and fade: the burst of a merge or of a new
// best. The sparks are images the burst builds under its own node; they catch no
// tap and draw nothing once faded. Their directions are fixed by their number,
// so a burst takes nothing from the game's random source. With reduce motion on
// a burst sends no spark.
#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/task.h"

class ParticleBurst : public engine::Component {
 public:
  static constexpr int kSparks = 64;  // one bit each in the mask of flying sparks
  static constexpr double kSeconds = 0.5;
  static constexpr float kSparkSize = 26;

  void Awake() override;

  // Sends `count` sparks of `colour` out from `centre` (in this node's units),
  // flying up to `reach` units; sparks still flying from an earlier burst go on.
  void Burst(engine::Vec2 centre, int count, engine::Color colour, float reach);
  // Sparks flying now.
  int Flying() const;

 private:
  // A unit vector, which also stands for the turn from (1, 0) to it.
  struct Direction {
    double cos = 0;
    double sin = 0;
    static Direction At(double angle);
    // This direction turned by `turn`.
    Direction TurnedBy(Direction turn) const {
      return {cos * turn.cos - sin * turn.sin, sin * turn.cos + cos * turn.sin};
    }
  };
  struct Spark {
    engine::Image* image = nullptr;
    engine::Vec2 from;
    engine::Vec2 flight;  // from `from` to where the spark stops
    double started = 0;
  };
  engine::Task Fly();
  // Moves and fades each flying spark; false when none flies any more.
  bool Advance(double now);
  // Hides a spark whose flight is over.
  static void Park(Spark& spark);
  // The lowest parked spark's index, or kSparks when every spark flies.
  int FreeSpark() const;
  // How far each burst turns its star from the last one's: 0.7 radians.
  static Direction TurnPerBurst();
  // The turn between two neighbouring sparks of a ring of `count`.
  Direction RingStep(int count);

  std::array<Spark, kSparks> sparks_{};
  std::uint64_t flyingSparks_ = 0;  // bit i: spark i flies
  bool flying_ = false;
  // The direction of the last burst's first spark: turned by a rotation at
  // each burst, so that a long session costs no more a burst than its start.
  Direction starts_{1, 0};
  // The turn from one spark of a ring of `count` to the next, by count, made
  // when first needed; zero until then.
  std::array<Direction, kSparks + 1> ringSteps_{};
};
