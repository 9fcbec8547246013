// The sprite cache on a software renderer: which sprites stay rendered from one
// painted frame to the next, told by how often a sprite's shapes are drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "sdl/sprite_cache.h"

namespace {

class SpriteCacheTest : public ::testing::Test {
 protected:
  SpriteCacheTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        sprites_(renderer_) {}
  ~SpriteCacheTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  // Draws the sprite at each of `sizes` (square) in one painted frame.
  void ShowFrame(const std::vector<int>& sizes) {
    for (int size : sizes) ASSERT_NE(sprites_.Get("disc", size, size, draw_), nullptr);
    sprites_.EndFrame();
  }

  int renders_ = 0;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  sdl::SpriteCache sprites_;
  const sdl::SpriteCache::Drawing draw_ = [this](sdl::GeometryBatch&, const SDL_FRect&) {
    ++renders_;
  };
};

TEST_F(SpriteCacheTest, AShownSizeStaysAndItsSteppedSourceGoesWhenNoLongerStretched) {
  ASSERT_NE(sdl::SpriteCache::StepSize(97), 97);  // 97 is stretched from a larger step
  ShowFrame({97});
  ShowFrame({97});
  EXPECT_EQ(renders_, 1);
  // Another size of the same step needs the stepped sprite again.
  ShowFrame({98});
  EXPECT_EQ(renders_, 2);
  ShowFrame({97, 98});
  EXPECT_EQ(renders_, 2);
}

TEST_F(SpriteCacheTest, TheSizesAnAnimationPassesThroughGoWhenNoFrameShowsThem) {
  ShowFrame({97});  // made with its stepped sprite: kept
  ShowFrame({98});
  ShowFrame({99});
  ShowFrame({100});
  EXPECT_EQ(renders_, 1) << "the stepped sprite stays while it is stretched to new sizes";
  ShowFrame({});
  ShowFrame({97});
  EXPECT_EQ(renders_, 1);
  ShowFrame({99});
  EXPECT_EQ(renders_, 2);
}

TEST_F(SpriteCacheTest, ASizeThatIsItsOwnStepStays) {
  const int step = sdl::SpriteCache::StepSize(97);
  ShowFrame({step});
  ShowFrame({});
  ShowFrame({step});
  EXPECT_EQ(renders_, 1);
}

}  // namespace
