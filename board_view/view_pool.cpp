/*
 * Runs one routine for as long as the list holds motions, started on the view whose motion finds
 * no drive running. Ended motions are only marked, then erased after the pass.
 */
#include "board_view/view_pool.h"

#include "engine/engine.h"

void MotionDriver::StartDriving(PooledView& view) {
  driving_ = true;
  view.StartCoroutine(Drive(view.engine().clock()));
}

void MotionDriver::RecordAndDrive(PooledView& view, engine::Vec2 from, engine::Vec2 to) {
  // Recorded first: the routine's first step runs at once and would end on an empty list.
  Record(view, from, to);
  if (!driving_) StartDriving(view);
}

void MotionDriver::EndMotions(const PooledView& view) {
  for (ViewMotion& motion : motions_) {
    if (motion.view == &view) motion.ended = true;
  }
}

engine::Task MotionDriver::Drive(const engine::Clock& clock) {
  const DriveFlag flag{driving_};
  while (!motions_.empty()) {
    co_await engine::NextFrame{};
    StepMotions(clock.frame);
  }
}

void MotionDriver::StepMotions(std::uint64_t frame) {
  // By index and by copy: a step may end motions of its view.
  for (std::size_t i = 0; i < motions_.size(); ++i) {
    const ViewMotion motion = motions_[i];
    if (motion.ended || motion.startFrame == frame) continue;
    // Indexed afresh, as the step may have grown the list and moved its elements.
    if (!motion.view->Step(motion)) motions_[i].ended = true;
  }
  std::erase_if(motions_, [](const ViewMotion& motion) { return motion.ended; });
}
