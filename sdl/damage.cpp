#include "sdl/damage.h"

#include <algorithm>

namespace sdl {
namespace {

using Commands = std::vector<engine::DrawCommand>;

// How far ahead an equal command is looked for after a difference. A command
// that appeared or went (a label, a tile) is found again at once; an equal one
// further away is more likely another object's look than the same command.
constexpr std::ptrdiff_t kLookAhead = 32;

// Boxes closer than this are painted as one: each box is a pass over the
// commands, which costs more than the few pixels between them.
constexpr int kMergeGap = 16;

SDL_Rect Grown(const SDL_Rect& r, int by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Damaged boxes, each more than kMergeGap from every other.
class BoxSet {
 public:
  explicit BoxSet(const SDL_Rect& bounds) : bounds_(bounds) {}

  // Adds `area`'s part within the bounds, merged with every box near it.
  void Add(const SDL_Rect& area) {
    SDL_Rect box;
    if (!SDL_IntersectRect(&area, &bounds_, &box)) return;
    for (auto near = FindNear(box); near != boxes_.end(); near = FindNear(box)) {
      SDL_UnionRect(&box, &*near, &box);
      boxes_.erase(near);
    }
    boxes_.push_back(box);
  }

  std::vector<SDL_Rect> Take() { return std::move(boxes_); }

 private:
  std::vector<SDL_Rect>::iterator FindNear(const SDL_Rect& box) {
    const SDL_Rect reach = Grown(box, kMergeGap);
    return std::find_if(boxes_.begin(), boxes_.end(),
                        [&reach](const SDL_Rect& b) { return SDL_HasIntersection(&reach, &b); });
  }

  SDL_Rect bounds_;
  std::vector<SDL_Rect> boxes_;
};

// How many commands from `from` on come before one equal to `cmd`, within the
// look-ahead; the look-ahead when there is none.
std::ptrdiff_t DistanceTo(const Commands& commands, std::size_t from,
                          const engine::DrawCommand& cmd) {
  const auto start = commands.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = start + std::min<std::ptrdiff_t>(kLookAhead, commands.end() - start);
  const auto found = std::find(start, end, cmd);
  return found == end ? kLookAhead : found - start;
}

}  // namespace

std::vector<SDL_Rect> DamagedBoxes(const FrameAreas& before, const FrameAreas& after,
                                   const SDL_Rect& bounds) {
  const Commands& old = before.commands;
  const Commands& now = after.commands;
  BoxSet damage(bounds);
  std::size_t i = 0, j = 0;
  // Pairs equal commands in order; a pixel outside every unpaired command's area
  // is covered by the same commands in the same order in both frames.
  while (i < old.size() && j < now.size()) {
    if (old[i] == now[j]) {
      ++i, ++j;
      continue;
    }
    const std::ptrdiff_t gone = DistanceTo(old, i, now[j]);
    const std::ptrdiff_t added = DistanceTo(now, j, old[i]);
    if (gone == kLookAhead && added == kLookAhead) {
      damage.Add(before.areas[i++]);
      damage.Add(after.areas[j++]);
    } else if (gone <= added) {
      for (std::ptrdiff_t k = 0; k < gone; ++k) damage.Add(before.areas[i++]);
    } else {
      for (std::ptrdiff_t k = 0; k < added; ++k) damage.Add(after.areas[j++]);
    }
  }
  for (; i < old.size(); ++i) damage.Add(before.areas[i]);
  for (; j < now.size(); ++j) damage.Add(after.areas[j]);
  return damage.Take();
}

}  // namespace sdl
