// Finds the lowest view of a pool that is not shown (every view shown: the
// first) without looking again at the views an earlier search saw shown, for as
// long as no node has been hidden since: those are still shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/node.h"

class FreeViewSearch {
 public:
  template <class Pool>
  int Find(const Pool& pool) {
    if (hiddenCount_ != engine::Node::HiddenCount()) {
      hiddenCount_ = engine::Node::HiddenCount();
      shownBelow_ = 0;
    }
    while (shownBelow_ < pool.size() && pool[shownBelow_]->IsActived()) ++shownBelow_;
    return shownBelow_ < pool.size() ? static_cast<int>(shownBelow_) : 0;
  }

 private:
  std::uint64_t hiddenCount_ = 0;
  std::size_t shownBelow_ = 0;  // every view below this index was seen shown
};
