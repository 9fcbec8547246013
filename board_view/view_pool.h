// A pool of views that are built once and handed out again and again. Each view
// reports when it shows and when it parks, so that the pool finds its lowest
// free view without asking every view. A motion driver moves the views: one
// routine steps every running motion of the views that share the driver once a
// frame, so that showing a view starts no routine and allocates nothing, and the
// pools of one screen share one driver. Views that move without being handed out
// (the board's tiles) join a pool for their motions alone.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/task.h"

class PooledView;

// One motion of a pooled view, from its show to its end. A slide goes from
// `from` to `to`; a rise and a tile's face keep what they need themselves.
struct ViewMotion {
  PooledView* view = nullptr;
  std::uint64_t startFrame = 0;  // the frame of its show, which takes no step
  double started = 0;            // the running time of the show
  engine::Vec2 from;
  engine::Vec2 to;
  bool ended = false;
};

// Steps the running motions of its views once a frame, in the order they
// started, in one routine that runs while any motion does.
class MotionDriver {
 public:
  // Steps a motion of `view` from `from` to `to`, whose first look the view has
  // shown, from the next frame on until the view reports its end.
  void Add(PooledView& view, engine::Vec2 from, engine::Vec2 to);
  // Ends every motion of `view`, also those not yet stepped in this frame.
  void EndMotions(const PooledView& view);

 private:
  // Resets the flag of a running drive when its routine ends or is stopped.
  struct DriveFlag {
    bool& driving;
    ~DriveFlag() { driving = false; }
  };
  // Puts a motion at the end of the list. While the drive runs and the list
  // has room, the common case, Add does only that, in a few stores; starting
  // the drive and growing the list happen out of line, in RecordAndDrive.
  void Record(PooledView& view, engine::Vec2 from, engine::Vec2 to);
  void RecordAndDrive(PooledView& view, engine::Vec2 from, engine::Vec2 to);
  // Starts the routine that steps the motions, as a routine of `view`.
  void StartDriving(PooledView& view);
  engine::Task Drive(const engine::Clock& clock);
  void StepMotions(std::uint64_t frame);

  std::vector<ViewMotion> motions_;
  bool driving_ = false;
};

class ViewPool {
 public:
  static constexpr int kMaxViews = 64;

  // A pool whose views `motions` moves.
  explicit ViewPool(MotionDriver& motions) : motions_(motions) {}

  void Report(int slot, bool shown) {
    const std::uint64_t bit = std::uint64_t{1} << slot;
    shown_ = shown ? shown_ | bit : shown_ & ~bit;
  }
  // The lowest of the first `count` slots whose view is not shown; slot 0 when
  // every one is.
  int LowestFree(int count) const {
    const std::uint64_t slots =
        count >= kMaxViews ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    const std::uint64_t free = slots & ~shown_;
    return free != 0 ? std::countr_zero(free) : 0;
  }
  MotionDriver& motions() const { return motions_; }

 private:
  MotionDriver& motions_;
  std::uint64_t shown_ = 0;  // bit i: the view of slot i is shown
};

// A view a pool hands out: it shows and parks itself through SetShown, which
// keeps its pool's free list true, and moves through motions that its pool
// steps. The pool and its views end with one screen.
class PooledView : public engine::Component {
 public:
  // From now on `pool` hears, for slot `slot`, every show and park of this view,
  // and the pool's driver steps its motions.
  void JoinPool(ViewPool& pool, int slot) {
    pool_ = &pool;
    motions_ = &pool.motions();
    slot_ = slot;
    pool.Report(slot, IsActived());
  }
  // True while the view is shown: busy for its pool.
  bool IsActived() const { return node().activeSelf(); }

 protected:
  void SetShown(bool shown) {
    node().SetActive(shown);
    if (pool_) pool_->Report(slot_, shown);
  }
  // Starts a motion from `from` to `to` whose first look the view has just
  // shown: its steps run once a frame from the next frame on.
  void StartMotion(engine::Vec2 from, engine::Vec2 to) { motions_->Add(*this, from, to); }
  // Ends every motion of this view.
  void EndMotions() { motions_->EndMotions(*this); }

 private:
  friend class MotionDriver;
  // One step of `motion` at the running time, in a frame after its start; false
  // once the motion is over.
  virtual bool Step(const ViewMotion& motion) = 0;
  ViewPool* pool_ = nullptr;
  // A view that joins no pool moves by a driver of its own.
  MotionDriver ownMotions_;
  // The driver that steps this view's motions.
  MotionDriver* motions_ = &ownMotions_;
  int slot_ = 0;
};

inline void MotionDriver::Add(PooledView& view, engine::Vec2 from, engine::Vec2 to) {
  if (!driving_ || motions_.size() == motions_.capacity()) {
    RecordAndDrive(view, from, to);
    return;
  }
  Record(view, from, to);
}

inline void MotionDriver::Record(PooledView& view, engine::Vec2 from, engine::Vec2 to) {
  const engine::Clock& clock = view.engine().clock();
  motions_.push_back({&view, clock.frame, clock.time, from, to});
}
