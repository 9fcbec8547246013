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

  // One painted frame: the sprite drawn at each of `drawn` (square sizes) and
  // shown, not drawn again, at each of `kept`.
  void ShowFrame(const std::vector<int>& drawn, const std::vector<int>& kept = {}) {
    for (int size : drawn) ASSERT_NE(sprites_.Get("disc", size, size, draw_), nullptr);
    for (int size : kept) sprites_.Keep("disc", size, size);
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

TEST_F(SpriteCacheTest, ASpriteStaysWhileFramesShowItDrawnOrNot) {
  ShowFrame({97});
  ShowFrame({97});
  ShowFrame({}, {97});
  ShowFrame({97});
  EXPECT_EQ(renders_, 1);
  ShowFrame({});
  ShowFrame({97});
  EXPECT_EQ(renders_, 2) << "a frame that did not show it let it go";
}

TEST_F(SpriteCacheTest, TheSteppedSourceStaysOnlyWhileAnAnimationStretchesIt) {
  ASSERT_EQ(sdl::SpriteCache::StepSize(97), sdl::SpriteCache::StepSize(100));
  ShowFrame({97});
  ShowFrame({98});
  EXPECT_EQ(renders_, 2) << "a sprite shown at one size let its stepped source go at once";
  ShowFrame({99});
  ShowFrame({100, 97});
  EXPECT_EQ(renders_, 2) << "each further size is stretched from the same stepped sprite";
  ShowFrame({}, {97});  // the animation has ended on 97
  ShowFrame({}, {97});
  ShowFrame({98});
  EXPECT_EQ(renders_, 3) << "the stepped sprite went when no new size was made";
}

}  // namespace
