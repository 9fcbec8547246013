// How a turn feels: the board's own sounds, as the recording audio output hears
// them (which clip, in which order), and the best score that celebrates.
#include <algorithm>

#include "engine/node.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"
#include "support/board_fixture.h"

namespace {

using Clips = std::vector<std::string>;

class FeelTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    ClsData::SoundSetting.SoundEffect = true;
    ClsData::SoundSetting.SoundVolume = 100;
    OpenPlayScreen();
    ClsData::GamePlayCurr.Score_ = 0;
    ClsData::GamePlayCurr.RestCnt_ = 6;
  }

  // Taps `square` of `board` and lets the turn finish; the clips it played.
  Clips TapAndSettle(const Board& board, int square) {
    SetBoard(board);
    audio.calls.clear();
    TapSquare(square);
    SettleTurn();
    return audio.Effects();
  }

  // A tap on square 2 merges three times before anything falls: a row of 5s
  // makes a 6, which joins squares 3 and 4, whose 7 joins squares 8 and 14.
  static Board ThreeStepChain() {
    Board b = RowOfThreeOnTap(5);
    b[3] = b[4] = 6;
    b[8] = b[14] = 7;
    return b;
  }

  static Clips FirstOf(const Clips& clips, std::size_t n) {
    return Clips(clips.begin(), clips.begin() + static_cast<long>(std::min(n, clips.size())));
  }
};

TEST_F(FeelTest, ATapWithoutAGroupKnocksOnly) {
  EXPECT_EQ(TapAndSettle(Quiet(), 7), Clips{sound::kClipTap});
}

TEST_F(FeelTest, EachStepOfAChainRingsHigherThenTheNewTilesLand) {
  const Clips clips = TapAndSettle(ThreeStepChain(), 2);
  EXPECT_EQ(FirstOf(clips, 5),
            (Clips{sound::kClipTap, "ClipMerge1", "ClipMerge2", "ClipMerge3", sound::kClipLand}));
}

TEST_F(FeelTest, TheLastTapWithoutAGroupEndsTheGameWithItsClip) {
  ClsData::GamePlayCurr.RestCnt_ = 1;
  EXPECT_EQ(TapAndSettle(Quiet(), 7), (Clips{sound::kClipTap, sound::kClipGameOver}));
}

TEST_F(FeelTest, PassingTheBestCelebratesOnceAndBestFollowsTheScoreUntilTheGameEnds) {
  ClsData::GamePlayTotal.Score_ = 30;  // the chain's first merge scores 38
  SetBoard(ThreeStepChain());
  audio.calls.clear();
  TapSquare(2);
  game.RunFor(0.25);  // the first merge is done
  EXPECT_TRUE(game.IsShown("PanNewBest"));
  EXPECT_EQ(game.Find<engine::Text>("txtTopScore")->text, "38");
  EXPECT_EQ(ClsData::GamePlayTotal.Score_, 30);  // the record waits for the game's end
  SettleTurn();
  game.RunFor(2);
  EXPECT_FALSE(game.IsShown("PanNewBest"));
  const Clips clips = audio.Effects();
  EXPECT_EQ(FirstOf(clips, 4),
            (Clips{sound::kClipTap, "ClipMerge1", sound::kClipNewBest, "ClipMerge2"}));
  EXPECT_EQ(std::count(clips.begin(), clips.end(), sound::kClipNewBest), 1);
}

TEST_F(FeelTest, NoRecordToPassNoBannerWhileBelowIt) {
  for (double best : {0.0, 1000.0}) {
    ClsData::GamePlayTotal.Score_ = best;
    const Clips clips = TapAndSettle(ThreeStepChain(), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), sound::kClipNewBest), 0) << best;
    EXPECT_FALSE(game.IsShown("PanNewBest")) << best;
  }
}

TEST_F(FeelTest, NoBoardSoundPlaysWithEffectsOff) {
  ClsData::SoundSetting.SoundEffect = false;
  ClsData::GamePlayTotal.Score_ = 40;
  ClsData::GamePlayCurr.RestCnt_ = 1;
  EXPECT_EQ(TapAndSettle(ThreeStepChain(), 2), Clips{});
}

TEST(BoardClips, TheMergeClipClimbsToItsLastStepAndStays) {
  EXPECT_EQ(sound::MergeClipName(0), "ClipMerge1");
  EXPECT_EQ(sound::MergeClipName(3), "ClipMerge3");
  EXPECT_EQ(sound::MergeClipName(sound::kMergeSteps + 5),
            "ClipMerge" + std::to_string(sound::kMergeSteps));
}

}  // namespace
