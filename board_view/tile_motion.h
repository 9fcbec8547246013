// How a board tile moves: a squash when it is tapped, a pop when a merge lands on
// it, a fall into its square and the drop of a new tile from above the board.
// Only the tile's face ("Face": its picture and number) moves and scales; the
// tile itself stays in its square, where the board reads it. At rest the face
// sits in its square at full size and opaque. Each motion is over within the
// pause the turn already makes after that step. With reduce motion on, the face
// neither squashes nor pops and falls at an even speed.
// The board's tiles join one pool, so that one routine moves every tile.
#pragma once

#include "board_view/view_pool.h"
#include "engine/geometry.h"
#include "engine/node.h"

class TileMotion : public PooledView {
 public:
  static constexpr double kSquashSeconds = 0.24;
  static constexpr double kPopSeconds = 0.22;
  // A fall ends before the refill that follows it a pause later.
  static constexpr double kFallSeconds = 0.09;
  // A drop ends before the search that follows two pauses later.
  static constexpr double kDropSeconds = 0.16;

  void Awake() override;

  // The tap: the face squashes flat and springs back.
  void Squash();
  // A merge lands here: the face swells and settles.
  void Pop();
  // The face falls from `height` units above its square into it.
  void Fall(float height);
  // A new tile drops from `height` units above its square, fading in.
  void Drop(float height);
  // Whether the face is away from its square or its size.
  bool Moving() const { return scale_.running || offset_.running; }

 private:
  enum class Shape { kSquash, kPop };
  struct ScaleMotion {
    bool running = false;
    Shape shape = Shape::kSquash;
    double started = 0;
  };
  struct OffsetMotion {
    bool running = false;
    float height = 0;
    double started = 0;
    double seconds = 0;
    bool fadeIn = false;
  };

  // A motion started at rest shows its first look at once; one started while
  // the face moves shows it at the face's next step.
  void StartScale(Shape shape);
  void StartOffset(float height, double seconds, bool fadeIn);
  // From rest, moves the face once a frame from the next frame on, until both
  // motions are over.
  void Animate();
  bool Step(const ViewMotion& motion) override;
  // Shows the motions at `now`; false once both are over.
  bool Advance(double now);
  engine::Vec2 ScaleAt(double now);
  // The scale with the share `left` of the squash or pop still left.
  engine::Vec2 ScaleLeft(float left) const;
  float OffsetAt(double now);

  engine::Node* face_ = nullptr;
  ScaleMotion scale_;
  OffsetMotion offset_;
  bool animating_ = false;
};
