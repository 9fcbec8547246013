#include "board_view/particle_burst.h"

#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/engine.h"
#include "state/view_settings.h"

void ParticleBurst::Awake() {
  for (int i = 0; i < kSparks; ++i) {
    auto image = std::make_unique<engine::Image>(node().name() + "Spark" + std::to_string(i));
    image->catchesTaps = false;
    image->cornerRadius = kSparkSize / 2;
    image->SetSize({kSparkSize, kSparkSize});
    image->SetActive(false);
    sparks_[i].image = static_cast<engine::Image*>(node().AddChild(std::move(image)));
  }
}

void ParticleBurst::Burst(engine::Vec2 centre, int count, engine::Color colour, float reach) {
  if (view_settings::Current().reduceMotion) return;
  // Each burst turns its star a little, so that bursts in a row do not overlap:
  // the first spark's direction turns by 0.7 radians a burst.
  starts_ = starts_.TurnedBy(TurnPerBurst());
  const Direction step = RingStep(count);
  Direction direction = starts_;
  const double now = engine().time();
  for (int i = 0; i < count; ++i) {
    const int free = FreeSpark();
    if (free == kSparks) break;
    flyingSparks_ |= std::uint64_t{1} << free;
    Spark& spark = sparks_[free];
    // Every other spark flies a shorter way: a ring of two depths.
    const float distance = reach * (i % 2 == 0 ? 1.0f : 0.6f);
    spark.from = centre;
    spark.flight = {distance * static_cast<float>(direction.cos),
                    distance * static_cast<float>(direction.sin)};
    spark.started = now;
    spark.image->color = colour;
    spark.image->SetLocalPosition(centre);
    spark.image->SetActive(true);
    direction = direction.TurnedBy(step);
  }
  if (!flying_) StartCoroutine(Fly());
}

ParticleBurst::Direction ParticleBurst::Direction::At(double angle) {
  return {std::cos(angle), std::sin(angle)};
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

void ParticleBurst::Park(Spark& spark) {
  // Hidden in the look it starts its next flight with.
  spark.image->SetActive(false);
  spark.image->SetOpacity(1);
  spark.image->SetSize({kSparkSize, kSparkSize});
}

int ParticleBurst::Flying() const {
  return std::popcount(flyingSparks_);
}

int ParticleBurst::FreeSpark() const {
  return std::countr_one(flyingSparks_);
}

engine::Task ParticleBurst::Fly() {
  // A burst shows its sparks where they start, in their first look: they move
  // from the next frame on.
  flying_ = true;
  do {
    co_await engine::NextFrame{};
  } while (Advance(engine().time()));
  flying_ = false;
}

bool ParticleBurst::Advance(double now) {
  for (std::uint64_t flying = flyingSparks_; flying != 0; flying &= flying - 1) {
    const int index = std::countr_zero(flying);
    Spark& spark = sparks_[index];
    const double t = (now - spark.started) / kSeconds;
    if (t >= 1) {
      Park(spark);
      flyingSparks_ &= ~(std::uint64_t{1} << index);
      continue;
    }
    // Fast out, slowing down: the way flown eases out as 1 - (1 - t)^2.
    spark.image->SetLocalPosition(spark.from + spark.flight * static_cast<float>(t * (2 - t)));
    spark.image->SetOpacity(static_cast<float>(1 - t));
    const float size = kSparkSize * static_cast<float>(1 - 0.5 * t);
    spark.image->SetSize({size, size});
  }
  return flyingSparks_ != 0;
}
