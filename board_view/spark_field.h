// The flying sparks of bursts, kept as plain records, one a ring of sparks,
// and drawn by one node: each frame its Draw appends one rounded quad per
// flying spark, worked out from its ring and the moment shown. A spark eases
// out along its flight as 1 - (1 - t)^2, fades as 1 - t and shrinks to half
// its size, t going from 0 to 1 over its flight. The sparks take slots of a
// pool, the lowest free first, and are drawn in the order of their slots. The
// node is shown only while sparks fly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

class SparkField : public engine::Node {
 public:
  static constexpr int kSparks = 64;  // one bit each in the masks of slots
  static constexpr double kSeconds = 0.5;
  static constexpr float kSparkSize = 26;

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
  // Sparks sent at once from `centre`: the first towards `first`, each next
  // one turned by `step`; every other one flies a shorter way, 0.6 of `reach`.
  struct Ring {
    engine::Vec2 centre;
    engine::Color colour;
    float reach = 0;
    double started = 0;
    Direction first;
    Direction step;
  };
  // A spark as it is drawn, in its burst's units.
  struct Look {
    engine::Vec2 at;
    float size = 0;
    float opacity = 0;
  };

  explicit SparkField(std::string name);

  // Puts up to `count` sparks of `ring` in flight, as many as there are free
  // slots.
  void Send(const Ring& ring, int count);
  // Shows the sparks as they are at `now`, ending the flights over by then;
  // false when none flies any more.
  bool ShowAt(double now);

  int Flying() const;
  // How the flying spark in `slot` is drawn at the moment shown; a spark sent
  // since shows as it starts.
  Look LookOf(int slot) const;

  void Draw(engine::DrawList& list, engine::Vec2 screenCentre) const override;

 private:
  struct Flight {
    Ring ring;
    std::uint64_t slots = 0;  // bit i: slot i holds one of the ring's sparks
  };
  class RingShow;

  // The share of its flight's time a spark started at `started` has flown by
  // the moment shown: 0 at its start (and before), 1 at its end.
  double Elapsed(double started) const;
  void EndFlightsOver();

  // Each ring in flight, at the index of its lowest slot.
  std::array<Flight, kSparks> flights_{};
  std::uint64_t rings_ = 0;   // bit i: a ring in flight has i as its lowest slot
  std::uint64_t flying_ = 0;  // bit i: slot i flies
  double shownAt_ = 0;
  // The earliest start among the flying rings: no flight ends before its own.
  double earliestStart_ = 0;
};
