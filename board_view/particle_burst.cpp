#include "board_view/particle_burst.h"

#include <memory>
#include <numbers>

#include "engine/engine.h"
#include "state/view_settings.h"

void ParticleBurst::Awake() {
  field_ = static_cast<SparkField*>(
      node().AddChild(std::make_unique<SparkField>(node().name() + "Flying")));
}

void ParticleBurst::Burst(engine::Vec2 centre, int count, engine::Color colour, float reach) {
  if (view_settings::Current().reduceMotion) return;
  // Each burst turns its star a little, so that bursts in a row do not overlap:
  // the first spark's direction turns by 0.7 radians a burst.
  starts_ = starts_.TurnedBy(TurnPerBurst());
  field_->Send({centre, colour, reach, engine().time(), starts_, RingStep(count)}, count);
  if (!flying_) StartCoroutine(Fly());
}

ParticleBurst::Direction ParticleBurst::TurnPerBurst() {
  static const Direction turn = Direction::At(0.7);
  return turn;
}

ParticleBurst::Direction ParticleBurst::RingStep(int count) {
  if (count <= 0 || count > kSparks) return Direction::At(2 * std::numbers::pi / count);
  Direction& step = ringSteps_[count];
  if (step.cos == 0 && step.sin == 0) step = Direction::At(2 * std::numbers::pi / count);
  return step;
}

engine::Task ParticleBurst::Fly() {
  // A burst shows its sparks where they start, in their first look: they move
  // from the next frame on.
  flying_ = true;
  do {
    co_await engine::NextFrame{};
  } while (field_->ShowAt(engine().time()));
  flying_ = false;
}
