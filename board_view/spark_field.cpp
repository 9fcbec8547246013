#include "board_view/spark_field.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/look_revision.h"

namespace {

// Calls `visit` with the index of each bit set in `mask`, lowest first.
template <class Visit>
void ForEachSlot(std::uint64_t mask, Visit visit) {
  for (; mask != 0; mask &= mask - 1) visit(std::countr_zero(mask));
}

std::uint64_t Bit(int slot) {
  return std::uint64_t{1} << slot;
}

// The lowest `count` bits set in `mask` (all of them when it has fewer).
std::uint64_t LowestBits(std::uint64_t mask, int count) {
  if (mask == 0 || count <= 0) return 0;
  // Most often the bits run on from the lowest one: take them at once.
  if (count < 64) {
    const std::uint64_t run = (Bit(count) - 1) << std::countr_zero(mask);
    if ((run & ~mask) == 0) return run;
  }
  std::uint64_t rest = mask;
  for (int i = 0; i < count && rest != 0; ++i) rest &= rest - 1;
  return mask ^ rest;
}

// `colour` drawn at `opacity`, rounded as the draw list fades a node.
engine::Color Faded(engine::Color colour, float opacity) {
  if (opacity < 1) colour.a = static_cast<std::uint8_t>(std::lround(colour.a * opacity));
  return colour;
}

}  // namespace

// A ring's sparks one after the other, as they are drawn at one moment of
// their flight.
class SparkField::RingShow {
 public:
  RingShow() = default;
  RingShow(const Ring& ring, double t)
      : ring_(&ring),
        direction_(ring.first),
        flown_(static_cast<float>(t * (2 - t))),  // 1 - (1 - t)^2: fast out, slowing down
        size_(kSparkSize * static_cast<float>(1 - 0.5 * t)),
        opacity_(static_cast<float>(1 - t)),
        colour_(Faded(ring.colour, opacity_)) {}

  // The colour the ring's sparks are drawn in; none is drawn when it is clear.
  engine::Color colour() const { return colour_; }
  bool hidden() const { return ring_->colour.a == 0; }

  Look Next() {
    const float distance = ring_->reach * (sent_ % 2 == 0 ? 1.0f : 0.6f);
    const engine::Vec2 flight{distance * static_cast<float>(direction_.cos),
                              distance * static_cast<float>(direction_.sin)};
    direction_ = direction_.TurnedBy(ring_->step);
    ++sent_;
    return {ring_->centre + flight * flown_, size_, opacity_};
  }

 private:
  const Ring* ring_ = nullptr;
  Direction direction_;
  int sent_ = 0;
  float flown_ = 0;
  float size_ = 0;
  float opacity_ = 0;
  engine::Color colour_;
};

SparkField::Direction SparkField::Direction::At(double angle) {
  return {std::cos(angle), std::sin(angle)};
}

SparkField::SparkField(std::string name) : Node(std::move(name)) {
  SetFillsParent(true);
  SetActive(false);
}

void SparkField::Send(const Ring& ring, int count) {
  const std::uint64_t slots = LowestBits(~flying_, count);
  if (slots == 0) return;
  earliestStart_ = flying_ == 0 ? ring.started : std::min(earliestStart_, ring.started);
  const int first = std::countr_zero(slots);
  flights_[first] = {ring, slots};
  rings_ |= Bit(first);
  flying_ |= slots;
  SetActive(true);
  engine::MarkLookChanged();
}

bool SparkField::ShowAt(double now) {
  shownAt_ = now;
  if (Elapsed(earliestStart_) >= 1) EndFlightsOver();
  engine::MarkLookChanged();
  return flying_ != 0;
}

void SparkField::EndFlightsOver() {
  double earliest = shownAt_;
  ForEachSlot(rings_, [&](int first) {
    const Flight& flight = flights_[first];
    if (Elapsed(flight.ring.started) < 1) {
      earliest = std::min(earliest, flight.ring.started);
      return;
    }
    flying_ &= ~flight.slots;
    rings_ &= ~Bit(first);
  });
  earliestStart_ = earliest;
  SetActive(flying_ != 0);
}

int SparkField::Flying() const {
  return std::popcount(flying_);
}

double SparkField::Elapsed(double started) const {
  return std::max(0.0, (shownAt_ - started) / kSeconds);
}

SparkField::Look SparkField::LookOf(int slot) const {
  Look look;
  ForEachSlot(rings_, [&](int first) {
    const Flight& flight = flights_[first];
    if ((flight.slots & Bit(slot)) == 0) return;
    RingShow show(flight.ring, Elapsed(flight.ring.started));
    ForEachSlot(flight.slots & (Bit(slot) - 1), [&](int) { show.Next(); });
    look = show.Next();
  });
  return look;
}

void SparkField::Draw(engine::DrawList& list, engine::Vec2 screenCentre) const {
  // Each ring's sparks come one after the other; slots, and so the order of
  // drawing, may go from one ring to another and back.
  std::array<RingShow, kSparks> shows;
  std::array<std::uint8_t, kSparks> ringOfSlot;
  ForEachSlot(rings_, [&](int first) {
    const Flight& flight = flights_[first];
    shows[first] = RingShow(flight.ring, Elapsed(flight.ring.started));
    ForEachSlot(flight.slots,
                [&](int slot) { ringOfSlot[slot] = static_cast<std::uint8_t>(first); });
  });
  const engine::Vec2 origin = WorldPosition();
  const engine::Vec2 scale = WorldScale();
  const float cornerRadius = kSparkSize / 2 * scale.x;
  ForEachSlot(flying_, [&](int slot) {
    RingShow& show = shows[ringOfSlot[slot]];
    if (show.hidden()) return;
    const Look look = show.Next();
    const engine::Vec2 at = origin + look.at * scale;
    const float w = look.size * scale.x;
    const float h = look.size * scale.y;
    engine::DrawCommand& quad = list.commands.emplace_back();
    quad.rect = {screenCentre.x + at.x - w / 2, screenCentre.y - at.y - h / 2, w, h};
    quad.color = show.colour();
    quad.cornerRadius = cornerRadius;
  });
}
