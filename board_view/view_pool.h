// The free list of a pool of views that are built once and handed out again and
// again: each view reports when it shows and when it parks, so that the pool
// finds its lowest free view without asking every view.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/component.h"
#include "engine/node.h"

class ShownViews {
 public:
  static constexpr int kMaxViews = 64;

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

 private:
  std::uint64_t shown_ = 0;  // bit i: the view of slot i is shown
};

// A view a pool hands out: it shows and parks itself through SetShown, which
// keeps its pool's free list true. The pool and its views end with one screen.
class PooledView : public engine::Component {
 public:
  // From now on `pool` hears, for slot `slot`, every show and park of this view.
  void JoinPool(ShownViews& pool, int slot) {
    pool_ = &pool;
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

 private:
  ShownViews* pool_ = nullptr;
  int slot_ = 0;
};
