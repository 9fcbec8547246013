// The window skips a frame whose look revision did not move: that is sound only
// if every change the play screen makes moves it, and worth it only if a board
// at rest leaves it alone.
#include "engine/draw_list.h"
#include "engine/look_revision.h"
#include "support/board_fixture.h"

namespace {

class StillFrameTest : public PlayScreenTest {
 protected:
  engine::DrawList Drawn() {
    engine::DrawList list;
    game.engine().BuildDrawList(list);
    return list;
  }

  // Runs `frames` frames; after each, a revision that did not move must mean the
  // same picture as the frame before.
  void ExpectUnmovedRevisionsDrawTheSame(int frames) {
    engine::DrawList last = Drawn();
    std::uint64_t revision = engine::LookRevision();
    for (int i = 0; i < frames; ++i) {
      game.RunFrames(1);
      engine::DrawList now = Drawn();
      if (engine::LookRevision() == revision) {
        ASSERT_EQ(now, last) << "frame " << i;
      }
      revision = engine::LookRevision();
      last = std::move(now);
    }
  }
};

TEST_F(StillFrameTest, EveryChangeOfAMergingTurnMovesTheRevision) {
  OpenPlayScreen();
  SetBoard(RowOfThreeOnTap(5));
  TapSquare(2);
  ExpectUnmovedRevisionsDrawTheSame(600);
  EXPECT_FALSE(Play().IsPlayMoving);
}

TEST_F(StillFrameTest, ABoardAtRestLeavesTheRevisionAlone) {
  OpenPlayScreen();
  game.RunFor(5);
  const std::uint64_t revision = engine::LookRevision();
  game.RunFor(10);
  EXPECT_EQ(engine::LookRevision(), revision);
}

}  // namespace
