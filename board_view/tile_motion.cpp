/*
 * Plays two motions on a tile's face, one of scale and one of height, each worked out afresh every
 * frame from its start time. The public calls record a motion; from rest they also show its first
 * look and start a single pool motion. The driver then calls Step once a frame, which moves both
 * together until neither runs.
 */
#include "board_view/tile_motion.h"

#include <algorithm>

#include "board_view/easing.h"
#include "engine/engine.h"
#include "state/view_settings.h"

void TileMotion::Awake() {
  face_ = node().Find("Face");
}

void TileMotion::Squash() {
  StartScale(Shape::kSquash);
}

void TileMotion::Pop() {
  StartScale(Shape::kPop);
}

void TileMotion::Fall(float height) {
  StartOffset(height, kFallSeconds, false);
}

void TileMotion::Drop(float height) {
  StartOffset(height, kDropSeconds, true);
}

void TileMotion::StartScale(Shape shape) {
  if (view_settings::Current().reduceMotion) return;
  scale_ = {true, shape, engine().time()};
  // While the face animates, the running Step picks up the new record; a second pool motion would
  // step the face twice a frame.
  if (!face_ || animating_) return;
  face_->SetLocalScale(ScaleLeft(1));
  Animate();
}

void TileMotion::StartOffset(float height, double seconds, bool fadeIn) {
  offset_ = {true, height, engine().time(), seconds, fadeIn};
  if (!face_) return;
  if (animating_) {
    face_->SetOpacity(1);  // a drop cut short by a fall
    return;
  }
  face_->SetOpacity(fadeIn ? 0 : 1);
  face_->SetLocalPosition({0, height});
  Animate();
}

void TileMotion::Animate() {
  animating_ = true;
  // Both ends stay empty because Step reads scale_ and offset_ instead.
  StartMotion({}, {});
}

bool TileMotion::Step(const ViewMotion&) {
  animating_ = face_ && Advance(engine().time());
  return animating_;
}

bool TileMotion::Advance(double now) {
  face_->SetLocalScale(ScaleAt(now));
  face_->SetLocalPosition({0, OffsetAt(now)});
  // Asked last, since ScaleAt and OffsetAt clear the running flags as their motions end.
  return Moving();
}

engine::Vec2 TileMotion::ScaleAt(double now) {
  if (!scale_.running) return {1, 1};
  const double seconds = scale_.shape == Shape::kSquash ? kSquashSeconds : kPopSeconds;
  const double t = (now - scale_.started) / seconds;
  if (t >= 1) {
    scale_.running = false;
    return {1, 1};
  }
  // All of it is left as it starts, in the frame of the tap or the merge.
  return ScaleLeft(t <= 0 ? 1.0f : static_cast<float>(easing::SpringLeft(t)));
}

engine::Vec2 TileMotion::ScaleLeft(float left) const {
  // With all of it left, a pop shows 1.22 both ways and a squash 1.12 by 0.82.
  if (scale_.shape == Shape::kPop) return {1 + 0.22f * left, 1 + 0.22f * left};
  // Flatter and wider, as a soft tile pressed down.
  return {1 + 0.12f * left, 1 - 0.18f * left};
}

float TileMotion::OffsetAt(double now) {
  if (!offset_.running) return 0;
  const double t = (now - offset_.started) / offset_.seconds;
  if (t >= 1) {
    offset_.running = false;
    face_->SetOpacity(1);
    return 0;
  }
  // Opaque from halfway on: 0.04 s into a 0.16 s drop, t is 0.25 and the opacity 0.5.
  if (offset_.fadeIn) face_->SetOpacity(static_cast<float>(std::min(1.0, 2 * t)));
  const double way = view_settings::Current().reduceMotion ? t
                     : offset_.fadeIn                      ? easing::OutBack(t)
                                                           : easing::OutCubic(t);
  return offset_.height * static_cast<float>(1 - way);
}
