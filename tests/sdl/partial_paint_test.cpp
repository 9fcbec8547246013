// Painting only what changed: over the last frame's pixels, the damaged boxes
// repainted must leave exactly the pixels a whole repaint of the new frame gives.
// Also how a picture shown in part is painted.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"
#include "sdl/painter.h"
#include "sdl/viewport.h"
#include "support/board_fixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;

// The tests here paint draw lists with SDL's software renderer and compare the surfaces pixel by
// pixel. A frame comes from Scene and small edits of it, or from the running game.
// PartialPaint::Next paints it twice, over the earlier frames with PaintChanges and whole on a new
// surface, and returns the difference as text, so an empty string is a match. Frames must go
// through one PartialPaint in the order shown, since its surface carries the last one.
constexpr const char* kAssets = KOVRA_SOURCE_DIR "/assets";

// A painter on SDL's software renderer over a surface, as the headless canvas
// and the software window draw.
class SurfacePainter {
 public:
  SurfacePainter(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
        painter_(renderer_.get(), kAssets) {}

  void Paint(const DrawList& list, const sdl::Viewport& view) {
    painter_.Paint(list, view);
    // SDL may queue draw calls; presenting runs the queue, so the surface holds the frame before
    // anyone reads its pixels.
    SDL_RenderPresent(renderer_.get());
  }
  void PaintChanges(const DrawList& list, const sdl::Viewport& view) {
    painter_.PaintChanges(list, view);
    SDL_RenderPresent(renderer_.get());
  }
  const SDL_Surface& surface() const { return *surface_; }

 private:
  // The order matters: the renderer draws into the surface and the painter uses the renderer, so
  // they are built downwards and destroyed upwards. Moving one would use a pointer not yet set, or
  // free the surface under a live renderer.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
  sdl::Painter painter_;
};

// Empty when the surfaces hold the same pixels; else how many differ and where the first is.
std::string PixelDifference(const SDL_Surface& a, const SDL_Surface& b) {
  int count = 0, firstX = -1, firstY = -1;
  // Only the size of `a` bounds the loops, so both surfaces must have the same size.
  for (int y = 0; y < a.h; ++y) {
    // The pitch counts bytes and a pixel has four, so this steps by whole rows, any padding
    // included.
    const auto* rowA = static_cast<const Uint32*>(a.pixels) + y * a.pitch / 4;
    const auto* rowB = static_cast<const Uint32*>(b.pixels) + y * b.pitch / 4;
    // Equal rows are skipped at once; only w * 4 bytes are compared, so padding never counts as a
    // difference.
    if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a.w) * 4) == 0) continue;
    for (int x = 0; x < a.w; ++x) {
      if (rowA[x] == rowB[x]) continue;
      // The old count is tested, so only the first differing pixel, topmost and then leftmost,
      // sets the position.
      if (count++ == 0) firstX = x, firstY = y;
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, the first at " + std::to_string(firstX) + "," +
         std::to_string(firstY);
}

// Paints `frames` one over the other with PaintChanges; after each, the pixels
// must be those of `frame` painted whole on a fresh surface.
class PartialPaint {
 public:
  PartialPaint(int width, int height) : partial_(width, height), width_(width), height_(height) {}

  std::string Next(const DrawList& frame, const sdl::Viewport& view) {
    partial_.PaintChanges(frame, view);
    // A new surface and painter for each frame: nothing from earlier frames can reach the
    // reference, while leftovers in `partial_` stay and show up as differences.
    SurfacePainter whole(width_, height_);
    whole.Paint(frame, view);
    return PixelDifference(partial_.surface(), whole.surface());
  }

 private:
  SurfacePainter partial_;
  int width_, height_;
};

DrawCommand Fill(engine::Rect rect, engine::Color color, float radius = 0) {
  DrawCommand c;
  c.rect = rect;
  c.color = color;
  c.cornerRadius = radius;
  return c;
}

DrawCommand Picture(engine::Rect rect, const std::string& name, engine::Color tint) {
  DrawCommand c = Fill(rect, tint);
  c.picture = name;
  return c;
}

DrawCommand Label(engine::Rect rect, const std::string& text, engine::Color color) {
  DrawCommand c = Fill(rect, color);
  c.kind = DrawCommand::Kind::kText;
  c.text = text;
  c.fontSize = 60;
  return c;
}

// A 720x1280 screen of a backdrop, rounded panels, pictures and labels.
DrawList Scene() {
  DrawList list{720, 1280, {30, 34, 51, 255}, {}};
  // The tests pick these commands by index, 0 for the large panel to 7 for the gem, so inserting
  // one shifts what they edit. With(Scene(), 8, ...) appends after the last.
  list.commands = {
      Fill({40, 40, 640, 1200}, {42, 49, 80, 255}, 52),
      Fill({100, 200, 240, 240}, {79, 163, 255, 255}, 52),
      Picture({140, 240, 160, 160}, "star", {255, 210, 63, 255}),
      Label({100, 460, 240, 80}, "12", {255, 255, 255, 255}),
      Fill({380, 200, 240, 240}, {230, 90, 80, 200}, 30),
      Picture({420, 240, 170, 170}, "paw", {255, 255, 255, 220}),
      Label({380, 460, 240, 80}, "Moving", {255, 210, 63, 255}),
      Picture({120, 700, 480, 300}, "gem", {120, 220, 160, 255}),
  };
  return list;
}

// The list is taken by value, here and in the helpers below, so the caller's frame stays as it
// was.
DrawList Moved(DrawList list, std::size_t index, float dx, float dy) {
  list.commands[index].rect.x += dx;
  list.commands[index].rect.y += dy;
  return list;
}

DrawList Without(DrawList list, std::size_t index) {
  // Later commands move down by one, so nested calls remove the higher index first, as with 5 and
  // then 4.
  list.commands.erase(list.commands.begin() + static_cast<std::ptrdiff_t>(index));
  return list;
}

DrawList With(DrawList list, std::size_t index, const DrawCommand& command) {
  list.commands.insert(list.commands.begin() + static_cast<std::ptrdiff_t>(index), command);
  return list;
}

// Command `index` shows `share` of its picture's width, as a gauge does.
DrawList Cropped(DrawList list, std::size_t index, float share) {
  // Width and share shrink together, which keeps the picture's scale: 480 wide at 0.37 becomes
  // 177.6. The share is set, not multiplied, so cropping a command twice would put the two out of
  // step.
  list.commands[index].rect.w *= share;
  list.commands[index].pictureShare = share;
  return list;
}

// Whether the columns [x, x + w) of the two surfaces hold the same pixels.
bool SameColumns(const SDL_Surface& a, const SDL_Surface& b, int x, int w) {
  for (int y = 0; y < a.h; ++y) {
    const auto* rowA = static_cast<const Uint32*>(a.pixels) + y * a.pitch / 4 + x;
    const auto* rowB = static_cast<const Uint32*>(b.pixels) + y * b.pitch / 4 + x;
    if (std::memcmp(rowA, rowB, static_cast<std::size_t>(w) * 4) != 0) return false;
  }
  return true;
}

TEST(Painter, APictureShownInPartIsCroppedNotSquashed) {
  const sdl::Viewport view = sdl::FitViewport(400, 200, 400, 200);
  DrawList whole{400, 200, {0, 0, 0, 255}, {Picture({100, 50, 200, 100}, "triangle", {})}};
  whole.commands[0].color = {255, 255, 255, 255};
  SurfacePainter full(400, 200), part(400, 200), none(400, 200);
  full.Paint(whole, view);
  // The picture spans columns 100 to 299 at scale 1; half of it must end at column 200.
  part.Paint(Cropped(whole, 0, 0.5f), view);
  none.Paint(DrawList{400, 200, {0, 0, 0, 255}, {}}, view);
  EXPECT_TRUE(SameColumns(part.surface(), full.surface(), 0, 200));  // the left half as it is
  // Without this, a picture that paints nothing in its right half would let the next check pass
  // for no reason.
  EXPECT_FALSE(SameColumns(full.surface(), none.surface(), 200, 100));
  EXPECT_TRUE(SameColumns(part.surface(), none.surface(), 200, 200));  // nothing of the rest
}

TEST(PartialPaint, RepaintsWhatChangedBetweenHandBuiltFrames) {
  const sdl::Viewport view = sdl::FitViewport(720, 1280, 270, 480);
  DrawList swapped = Scene();
  // The translucent panel now comes after the paw picture that used to lie on it.
  std::swap(swapped.commands[4], swapped.commands[5]);
  DrawList relabelled = Scene();
  relabelled.commands[3].text = "1234567";
  DrawList recoloured = Scene();
  recoloured.clear = {90, 20, 20, 255};
  struct Case {
    const char* what;
    DrawList after;
    sdl::Viewport view;
  };
  // The case with another view repeats the same commands: at scale 0.3 the screen is 216 by 384
  // pixels, from 27,40 to 243,424, so bars appear on all sides.
  const std::vector<Case> cases = {
      {"a picture disappears", Without(Scene(), 2), view},
      {"a rounded panel and what lies on it disappear", Without(Without(Scene(), 5), 4), view},
      {"a label appears over a picture", With(Scene(), 8, Label({150, 760, 300, 90}, "+30", {})),
       view},
      {"a panel slides half a tile", Moved(Scene(), 1, 17.3f, 123.7f), view},
      {"a picture slides by a fraction of a pixel", Moved(Scene(), 7, 0.4f, -0.7f), view},
      {"two overlapping commands swap places", swapped, view},
      {"a label grows wider than its box", relabelled, view},
      {"the clear colour changes", recoloured, view},
      {"the screen sits elsewhere in the output", Scene(), {0.3f, 27, 40}},
      {"a picture is cropped to its share", Cropped(Scene(), 7, 0.37f), view},
  };
  for (const Case& c : cases) {
    PartialPaint paint(270, 480);
    // The starting frame has to match first, or the second comparison would say nothing about the
    // change.
    ASSERT_EQ(paint.Next(Scene(), view), "") << c.what;
    EXPECT_EQ(paint.Next(c.after, c.view), "") << c.what;
  }
}

TEST(PartialPaint, FollowsAPictureSlidingAcrossOthersFrameByFrame) {
  const sdl::Viewport view = sdl::FitViewport(720, 1280, 270, 480);
  PartialPaint paint(270, 480);
  DrawList frame = With(Scene(), 8, Picture({20, 150, 190, 190}, "circle", {255, 255, 255, 160}));
  for (int step = 0; step < 24; ++step) {
    ASSERT_EQ(paint.Next(frame, view), "") << "step " << step;
    // A step is about 8.7 by 14.2 output pixels, so edges fall on fractions and the circle, 71
    // pixels wide, overlaps its last place. In the last frame it spans 551.3 to 741.3, past the
    // screen's right edge at 720.
    frame = Moved(frame, 8, 23.1f, 37.9f);
  }
}

// GoogleTest wants one fixture class per suite, so this test needs a suite name apart from the
// plain PartialPaint tests.
class PartialPaintOfPlay : public PlayScreenTest {};

TEST_F(PartialPaintOfPlay, MatchesWholeRepaintsThroughATurnWithAMerge) {
  OpenPlayScreen();
  if (game.IsShown("PanHelp")) {
    ASSERT_TRUE(game.Tap("BtnHideHelpClick"));
  }
  Board board = Quiet();
  board[0] = 5;
  board[1] = board[2] = 6;  // the tap makes three sixes in a row
  SetBoard(board);
  game.RunFrames(1);
  const sdl::Viewport view = sdl::FitViewport(1440, 2560, 540, 960);
  PartialPaint paint(540, 960);
  DrawList frame;
  game.engine().BuildDrawList(frame);
  ASSERT_EQ(paint.Next(frame, view), "");
  TapSquare(0);
  ASSERT_TRUE(Play().IsPlayMoving);
  // The bound turns a turn that never ends into a failure after the loop instead of a hang.
  for (int i = 0; i < 600 && Play().IsPlayMoving; ++i) {
    game.RunFrames(1);
    game.engine().BuildDrawList(frame);
    ASSERT_EQ(paint.Next(frame, view), "") << "frame " << i;
  }
  EXPECT_FALSE(Play().IsPlayMoving);
  EXPECT_EQ(Value(0), 7) << "the three sixes merged";
}

}  // namespace
