// The back end's pure parts: fitting the screen in the window, the late sound
// device, the font and renderer choices.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_list.h"
#include "engine/text_fit.h"
#include "sdl/deferred_audio.h"
#include "sdl/renderer_choice.h"
#include "sdl/viewport.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace {

TEST(Viewport, FitsTheScreenAndMapsWindowPixelsBack) {
  struct Case {
    int outW, outH;
    sdl::Viewport expected;
  };
  const std::vector<Case> cases = {
      {540, 960, {0.375f, 0, 0}},     // same shape: no bars
      {1000, 960, {0.375f, 230, 0}},  // wider: bars left and right
      {540, 1200, {0.375f, 0, 120}},  // taller: bars above and below
      {2880, 5120, {2, 0, 0}},        // larger than the screen
  };
  for (const Case& c : cases) {
    const sdl::Viewport v = sdl::FitViewport(1440, 2560, c.outW, c.outH);
    EXPECT_FLOAT_EQ(v.scale, c.expected.scale) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.outW << "x" << c.outH;
    const engine::Vec2 topLeft = sdl::OutputToScreen(v, v.x, v.y);
    const engine::Vec2 bottomRight =
        sdl::OutputToScreen(v, v.x + 1440 * v.scale, v.y + 2560 * v.scale);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    EXPECT_NEAR(bottomRight.x, 1440, 1e-3);
    EXPECT_NEAR(bottomRight.y, 2560, 1e-3);
  }
}

TEST(DeferredAudio, TheMusicAskedForBeforeTheDeviceStartsOnIt) {
  sdl::DeferredAudio audio;
  audio.PlayEffect("AClipBtn", 1);
  audio.PlayMusic("MenuMusic", 0.5f);
  EXPECT_TRUE(audio.MusicPlaying());
  auto device = std::make_unique<RecordingAudio>();
  RecordingAudio* seen = device.get();
  audio.Attach(std::move(device));
  audio.PlayEffect("AClipPop", 1);
  EXPECT_EQ(seen->calls, (std::vector<RecordingAudio::Call>{{"music", "MenuMusic", 0.5f},
                                                            {"effect", "AClipPop", 1}}));
}

TEST(DeferredAudio, MusicStoppedBeforeTheDeviceDoesNotStart) {
  sdl::DeferredAudio audio;
  audio.PlayMusic("MenuMusic", 0.5f);
  audio.StopMusic();
  auto device = std::make_unique<RecordingAudio>();
  RecordingAudio* seen = device.get();
  audio.Attach(std::move(device));
  EXPECT_TRUE(seen->calls.empty());
}

TEST(DeferredAudio, WithoutADeviceItStaysSilent) {
  sdl::DeferredAudio audio;
  audio.PlayMusic("PlayMusic", 1);
  audio.Attach(nullptr);
  EXPECT_TRUE(audio.MusicPlaying());
  audio.StopMusic();
  EXPECT_FALSE(audio.MusicPlaying());
}

TEST(FontList, TakesTheFirstCandidateThatExists) {
  TempDir dir;
  dir.Write("second.ttf", "");
  dir.Write("third.ttf", "");
  const std::string list =
      dir.Write("fonts.json", R"({"text": ["/nonexistent/first.ttf", "second.ttf", "third.ttf"]})");
  EXPECT_EQ(engine::FindTextFont(list), dir / "second.ttf");
}

TEST(FontList, NamesEveryCandidateWhenNoneExists) {
  TempDir dir;
  const std::string list = dir.Write("fonts.json", R"({"text": ["/nonexistent/a.ttf", "b.ttf"]})");
  try {
    engine::FindTextFont(list);
    ADD_FAILURE() << "found a font";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/a.ttf"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(dir / "b.ttf"), std::string::npos) << e.what();
  }
}

TEST(FontList, TheShippedListFindsAHangulFont) {
  EXPECT_NO_THROW(engine::FindTextFont(KOVRA_SOURCE_DIR "/assets/fonts.json"));
}

// The engine lays texts out with its own measure; the window draws them with
// SDL_ttf. Both must agree, or a text that "fits" would be drawn past its box.
TEST(FontList, TheEnginesMeasureAgreesWithTheWindowsTextRenderer) {
  const std::string path = engine::FindTextFont(KOVRA_SOURCE_DIR "/assets/fonts.json");
  const auto measure = engine::OpenFontMeasure(path);
  ASSERT_EQ(TTF_Init(), 0);
  for (int size : {20, 46, 84, 200}) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(measure->LineHeight(size), TTF_FontHeight(font), 1) << size;
    EXPECT_NEAR(measure->LineSkip(size), TTF_FontLineSkip(font), 1) << size;
    EXPECT_NEAR(measure->Ascent(size), TTF_FontAscent(font), 1) << size;
    for (const char* text : {"7", "99999", "1,234,567", "최고 점수", "Click cell. Cat Add 1."}) {
      int width = 0, height = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, text, &width, &height), 0);
      EXPECT_NEAR(measure->Line(text, size).advance, width, std::max(2.0, 0.02 * width))
          << text << " at " << size;
    }
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

// The window aligns a text's texture in its box, and that texture takes in ink
// that passes the pen; the layout places the same texture, or its ink would
// cross the box's edge in one and not in the other.
TEST(FontList, TheLaidOutTextureIsAsWideAsTheDrawnOne) {
  const std::string path = engine::FindTextFont(KOVRA_SOURCE_DIR "/assets/fonts.json");
  const auto measure = engine::OpenFontMeasure(path);
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
  ASSERT_NE(font, nullptr);
  // At 4, 7, 9 and 14 pixels the last digit's ink passes its advance.
  for (int size = 4; size <= 60; ++size) {
    ASSERT_EQ(TTF_SetFontSize(font, size), 0);
    int width = 0, height = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, "9,999,999,994", &width, &height), 0);
    const engine::TextLayout laid =
        engine::FitText(*measure, "9,999,999,994", size, {1000, 200}, engine::TextAlign::kRight);
    ASSERT_EQ(laid.fontSize, size);
    EXPECT_EQ(laid.textureSize.x, static_cast<float>(width)) << size;
  }
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(RendererChoice, RecognisesSoftwareRasterizers) {
  EXPECT_TRUE(sdl::IsSoftwareRasterizer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(sdl::IsSoftwareRasterizer("softpipe"));
  EXPECT_FALSE(sdl::IsSoftwareRasterizer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(sdl::IsSoftwareRasterizer("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}

TEST(RendererChoice, AForcedSoftwareRasterizerMeansSoftware) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  EXPECT_TRUE(sdl::OpenGlIsSoftwareOnly());
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

}  // namespace
