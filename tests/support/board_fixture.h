// A play screen booted headless, with helpers that set up boards through the
// engine's own snapshot, as a saved game would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/base_cell.h"
#include "board/cls_play.h"
#include "game/game_components.h"
#include "game/game_dumps.h"
#include "headless/harness.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"
#include "state/save_files.h"
#include "state/view_settings.h"
#include "support/recording_audio.h"

class PlayScreenTest : public ::testing::Test {
 protected:
  using Board = std::array<int, 36>;

  PlayScreenTest() : PlayScreenTest(1440, 2560) {}
  // The play screen on a screen of `width` x `height` pixels, taking screenshots
  // through `screenshots` (none when empty).
  PlayScreenTest(float width, float height, headless::ScreenshotMaker screenshots = {})
      : game(RegisterGameComponents, Options(audio, width, height, std::move(screenshots))) {
    ResetState();
  }

  static headless::HarnessOptions Options(RecordingAudio& audio, float width = 1440,
                                          float height = 2560,
                                          headless::ScreenshotMaker screenshots = {}) {
    headless::HarnessOptions options;
    options.screenshots = std::move(screenshots);
    options.registerDumps = RegisterGameDumps;
    options.audio = &audio;
    options.screenWidth = width;
    options.screenHeight = height;
    options.servicesKorean = [] { return ClsData::PlaySetting.LangSelect == 1; };
    return options;
  }

  // The state record lives for the whole test program: each test starts from the
  // class defaults, with the save directory set as the first screen of a fresh
  // install sets it.
  static void ResetState() {
    cls_data_fields::ResetToClassDefaults();
    view_settings::Current() = ViewSettings{};
    save_files::SetSaveDirectory();
  }

  // Opens the play screen and lets its opening turn finish.
  void OpenPlayScreen() {
    game.LoadScreen("GamePlay");
    SettleTurn();
  }

  ClsPlay& Play() const { return *ClsPlay::instance; }

  // Puts `values` on the board as a resumed game would.
  void SetBoard(const Board& values) {
    for (int i = 0; i < 36; ++i) Play().BaseCellData_[i] = BaseCellData(i, values[i], i % 6, i / 6);
    Play().SetPlayData();
  }

  // A board in which no two neighbours are equal, so nothing merges; values
  // start at `base` (new tiles are 1 to 6, so a high base keeps them apart).
  static Board Quiet(int base = 20) {
    Board b{};
    for (int i = 0; i < 36; ++i) b[i] = base + ((i % 6) + 2 * (i / 6)) % 5;
    return b;
  }

  // Squares 0 and 1 hold `v` and square 2 holds v - 1 on a quiet board: a tap on
  // square 2 makes a row of three.
  static Board RowOfThreeOnTap(int v) {
    Board b = Quiet();
    b[0] = b[1] = v;
    b[2] = v - 1;
    return b;
  }

  int Value(int square) const { return Play().Cell(square)._BaseCellValue(); }

  void TapSquare(int square) {
    const int col = square % 6;
    const int row = square / 6;
    char name[32];
    std::snprintf(name, sizeof name, "BaseCell%02d%02d%02d", square, col, row);
    ASSERT_TRUE(game.Tap(name)) << name;
  }

  // Runs frames until no turn or item routine runs (at most a minute of game time).
  void SettleTurn() {
    for (int i = 0; i < 3600 && (ClsPlay::instance == nullptr || Play().IsPlayMoving); ++i) {
      game.RunFrames(1);
    }
  }

  RecordingAudio audio;
  headless::HeadlessHarness game;
};
