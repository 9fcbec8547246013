// How a turn feels: the board's own sounds, as the recording audio output hears
// them (which clip, in which order), the best score that celebrates, and the
// tiles' motion, which stays within the pauses of the turn.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "board_view/particle_burst.h"
#include "board_view/spark_field.h"
#include "board_view/tile_motion.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"
#include "state/view_settings.h"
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

  engine::Node& Face(int square) const { return *Play().Cell(square).node().Find("Face"); }
  ParticleBurst& Sparks() const { return *game.Find("BoardSparks")->GetComponent<ParticleBurst>(); }
  // Lets every spark of the opening turn land.
  void LandSparks() {
    game.RunFor(ParticleBurst::kSeconds + 0.1);
    ASSERT_EQ(Sparks().Flying(), 0);
  }
  // The rectangles drawn now whose colour, whatever its opacity, `wanted`
  // picks, in the draw list's order.
  template <class Wanted>
  std::vector<engine::DrawCommand> QuadsWhere(Wanted wanted) {
    engine::DrawList list;
    game.engine().BuildDrawList(list);
    std::vector<engine::DrawCommand> quads;
    for (const engine::DrawCommand& c : list.commands) {
      if (c.kind == engine::DrawCommand::Kind::kRect && wanted(c.color)) quads.push_back(c);
    }
    return quads;
  }
  std::vector<engine::DrawCommand> QuadsIn(engine::Color colour) {
    return QuadsWhere(
        [&](engine::Color c) { return c.r == colour.r && c.g == colour.g && c.b == colour.b; });
  }
  // The centre of `quad` in the board burst's own units.
  engine::Vec2 InBurstUnits(const engine::DrawCommand& quad) {
    const engine::Node& burst = *game.Find("BoardSparks");
    const engine::Vec2 scale = burst.WorldScale();
    const engine::Rect box =
        burst.ScreenRect({game.engine().screenWidth() / 2.0f, game.engine().screenHeight() / 2.0f});
    const float dx = quad.rect.x + quad.rect.w / 2 - (box.x + box.w / 2);
    const float dy = quad.rect.y + quad.rect.h / 2 - (box.y + box.h / 2);
    return {dx / scale.x, -dy / scale.y};
  }
  static double AngleOf(engine::Vec2 v) { return std::atan2(v.y, v.x); }
  // How far `angle` is from `expected`, whole turns aside.
  static double Off(double angle, double expected) {
    return std::remainder(angle - expected, 2 * std::numbers::pi);
  }
  // Runs frames until `done` holds, at most `seconds` of game time.
  template <class Done>
  void RunUntil(Done done, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) game.RunFrames(1);
    ASSERT_TRUE(done());
  }
  // The most sparks flying at once while a tap on `square` of `board` plays out.
  int MostSparks(const Board& board, int square) {
    SetBoard(board);
    TapSquare(square);
    int most = 0;
    while (Play().IsPlayMoving) {
      game.RunFrames(1);
      most = std::max(most, Sparks().Flying());
    }
    return most;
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

TEST_F(FeelTest, TheTappedTileSquashesAndSpringsBackWhileItsSquareStays) {
  SetBoard(Quiet());
  const engine::Vec2 square = Play().Cell(7).node().localPosition();
  TapSquare(7);
  game.RunFrames(1);
  EXPECT_LT(Face(7).localScale().y, 1);
  EXPECT_GT(Face(7).localScale().x, 1);
  game.RunFor(TileMotion::kSquashSeconds);
  EXPECT_EQ(Face(7).localScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(Play().Cell(7).node().localPosition(), square);
}

TEST_F(FeelTest, AFallEndsBeforeTheRefillAndADropBeforeTheNextSearch) {
  // The row of three merges into square 2: columns 0 and 1 fall by a square,
  // and their top squares are refilled.
  SetBoard(RowOfThreeOnTap(5));
  TapSquare(2);
  RunUntil([&] { return Value(0) != 0 && Value(30) == 0; });  // the fall
  EXPECT_GT(Face(0).localPosition().y, 0);
  RunUntil([&] { return Value(30) != 0; });  // the refill
  EXPECT_EQ(Face(0).localPosition().y, 0);
  EXPECT_GT(Face(30).localPosition().y, 0);
  EXPECT_LT(Face(30).opacity(), 1);
  game.RunFor(2 * ClsPlay::kStep - 1.0 / 60);
  EXPECT_EQ(Face(30).localPosition().y, 0);
  EXPECT_EQ(Face(30).opacity(), 1);
}

TEST_F(FeelTest, EachFallingTileStartsFromTheSquareItLeft) {
  // Column 1 has holes in rows 1 and 3, column 3 only in row 4; column 0 has none.
  Board b = Quiet();
  b[1 * 6 + 1] = b[3 * 6 + 1] = b[4 * 6 + 3] = 0;
  Play().PutBoard(b);
  Play().MoveCellsDown();
  const struct {
    int square;
    int rowsFallen;
  } cases[] = {{0 * 6 + 1, 0}, {1 * 6 + 1, 1}, {2 * 6 + 1, 2}, {3 * 6 + 1, 2},
               {3 * 6 + 3, 0}, {4 * 6 + 3, 1}, {5 * 6 + 0, 0}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Face(c.square).localPosition().y,
                    static_cast<float>(c.rowsFallen * Play().y_height))
        << c.square;
  }
}

TEST_F(FeelTest, MergesBurstSparksThatGrowAlongAChainAndAllFade) {
  const int single = MostSparks(RowOfThreeOnTap(5), 2);
  SettleTurn();
  game.RunFor(ParticleBurst::kSeconds);
  EXPECT_EQ(Sparks().Flying(), 0);
  const int chain = MostSparks(ThreeStepChain(), 2);
  EXPECT_GT(single, 0);
  EXPECT_GT(chain, single);
}

TEST_F(FeelTest, ABurstAfterALongSessionStillSendsAFreshRingTurnedByItsCount) {
  ParticleBurst& sparks = Sparks();
  const SparkField& field = sparks.Field();
  constexpr int kCount = 14;
  constexpr float kReach = 500;
  const double t = 1.0 / 60 / ParticleBurst::kSeconds;
  const double flown = t * (2 - t);
  // Sends a ring of kCount from (0, 0) on a board without flying sparks and
  // lets it fly one frame; the direction of its first spark.
  const auto ringStart = [&] {
    LandSparks();
    sparks.Burst({0, 0}, kCount, {255, 255, 255, 255}, kReach);
    game.RunFrames(1);
    return AngleOf(field.LookOf(0).at);
  };
  const double before = ringStart();
  // Many bursts turn the star; most find every spark flying and send none.
  constexpr int kEarlier = 20000;
  for (int i = 0; i < kEarlier; ++i) sparks.Burst({0, 0}, 1, {255, 255, 255, 255}, 100);
  ringStart();
  ASSERT_EQ(field.Flying(), kCount);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const SparkField::Look look = field.LookOf(i);
    // Each burst turns the star by 0.7 radians; its sparks go round evenly.
    const double expected = before + 0.7 * (kEarlier + 1) + 2 * std::numbers::pi * i / kCount;
    EXPECT_NEAR(Off(AngleOf(look.at), expected), 0, 1e-4);
    EXPECT_NEAR(std::hypot(look.at.x, look.at.y), kReach * (i % 2 == 0 ? 1.0 : 0.6) * flown, 1e-2);
    // A slot flown before starts as a new one: whole and opaque.
    EXPECT_NEAR(look.opacity, 1 - t, 1e-6);
    EXPECT_NEAR(look.size, ParticleBurst::kSparkSize * (1 - 0.5 * t), 1e-4);
  }
}

TEST_F(FeelTest, ASparksQuadEasesOutAlongItsFlightFadingAndShrinkingToHalf) {
  LandSparks();
  constexpr engine::Color kColour{1, 2, 3, 255};
  constexpr int kCount = 6;
  constexpr float kReach = 300;
  const engine::Vec2 centre{40, -20};
  const engine::Vec2 scale = game.Find("BoardSparks")->WorldScale();
  Sparks().Burst(centre, kCount, kColour, kReach);
  EXPECT_TRUE(game.IsShown("BoardSparksFlying"));
  double firstAngle = 0;
  struct Moment {
    int frame;  // since the burst
    double t;   // of the flight
  };
  int frame = 0;
  for (const Moment m : {Moment{0, 0.0}, {1, 1 / 30.0}, {15, 0.5}, {29, 29 / 30.0}}) {
    SCOPED_TRACE(m.frame);
    game.RunFrames(m.frame - frame);
    frame = m.frame;
    const std::vector<engine::DrawCommand> quads = QuadsIn(kColour);
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(kCount));
    const double flown = m.t * (2 - m.t);
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(i);
      const engine::Vec2 at = InBurstUnits(quads[i]);
      const engine::Vec2 out = at - centre;
      if (i == 0 && m.t > 0) firstAngle = AngleOf(out);
      const double reach = kReach * (i % 2 == 0 ? 1.0 : 0.6) * flown;
      EXPECT_NEAR(std::hypot(out.x, out.y), reach, 1e-2);
      if (m.t > 0) {
        EXPECT_NEAR(Off(AngleOf(out), firstAngle + 2 * std::numbers::pi * i / kCount), 0, 1e-4);
      }
      const double size = ParticleBurst::kSparkSize * (1 - 0.5 * m.t);
      EXPECT_NEAR(quads[i].rect.w, size * scale.x, 1e-3);
      EXPECT_NEAR(quads[i].rect.h, size * scale.y, 1e-3);
      EXPECT_NEAR(quads[i].cornerRadius, ParticleBurst::kSparkSize / 2 * scale.x, 1e-4);
      EXPECT_NEAR(quads[i].color.a, 255 * (1 - m.t), 0.51);  // rounded
    }
  }
  game.RunFrames(31 - frame);  // past the end of the flight
  EXPECT_TRUE(QuadsIn(kColour).empty());
  EXPECT_EQ(Sparks().Flying(), 0);
  EXPECT_FALSE(game.IsShown("BoardSparksFlying"));
}

TEST_F(FeelTest, SparksAreDrawnInTheOrderOfTheirSlotsWhereRingsShareThem) {
  LandSparks();
  constexpr engine::Color kFirst{10, 0, 0, 255}, kSecond{20, 0, 0, 255}, kThird{30, 0, 0, 255};
  constexpr float kReach = 200;
  const engine::Vec2 centre{0, 0};
  Sparks().Burst(centre, 10, kFirst, kReach);  // slots 0-9
  game.RunFor(0.2);
  Sparks().Burst(centre, 10, kSecond, kReach);  // slots 10-19
  game.RunFor(0.32);                            // the first ring has landed
  Sparks().Burst(centre, 14, kThird, kReach);   // slots 0-9, then 20-23
  game.RunFrames(1);
  std::vector<int> ringOfQuad;
  std::vector<engine::DrawCommand> third;
  const auto ofTheRings = [](engine::Color c) {
    return c.g == 0 && c.b == 0 && (c.r == 10 || c.r == 20 || c.r == 30);
  };
  for (const engine::DrawCommand& quad : QuadsWhere(ofTheRings)) {
    ringOfQuad.push_back(quad.color.r / 10);
    if (quad.color.r == kThird.r) third.push_back(quad);
  }
  std::vector<int> expected(10, 3);
  expected.insert(expected.end(), 10, 2);
  expected.insert(expected.end(), 4, 3);
  EXPECT_EQ(ringOfQuad, expected);
  // The third ring goes on round after the slots of the second.
  ASSERT_EQ(third.size(), 14u);
  const double flown = 1 / 30.0 * (2 - 1 / 30.0);
  const double first = AngleOf(InBurstUnits(third[0]));
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    const engine::Vec2 at = InBurstUnits(third[i]);
    EXPECT_NEAR(Off(AngleOf(at), first + 2 * std::numbers::pi * i / 14), 0, 1e-4);
    EXPECT_NEAR(std::hypot(at.x, at.y), kReach * (i % 2 == 0 ? 1.0 : 0.6) * flown, 1e-2);
  }
}

TEST_F(FeelTest, ReduceMotionKeepsTheSlidesAndLabelsWithoutSquashPopSparksOrEasing) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
    view_settings::Current().reduceMotion = reduce;
    SetBoard(RowOfThreeOnTap(5));
    TapSquare(2);
    game.RunFrames(1);
    EXPECT_EQ(Face(2).localScale() == (engine::Vec2{1, 1}), reduce);
    // The row's square 0 slides into square 2 as the merge shows.
    const engine::Node& slide = *game.Find("ActCell00");
    RunUntil([&] { return slide.activeSelf(); });
    const float from = Play().Cell(0).node().localPosition().x;
    const float to = Play().Cell(2).node().localPosition().x;
    game.RunFrames(1);
    EXPECT_EQ(Face(2).localScale() == (engine::Vec2{1, 1}), reduce);
    EXPECT_EQ(Sparks().Flying() == 0, reduce);
    EXPECT_TRUE(game.IsShown("AddScore00"));
    game.RunFrames(2);  // 0.05 s of the 0.12 s slide
    EXPECT_EQ((slide.localPosition().x - from) / (to - from) < 0.5f, reduce);
    SettleTurn();
  }
}

class FirstGameHintTest : public PlayScreenTest {
 protected:
  // Opens the play screen of a first game, or of a later one.
  void OpenGame(bool first) {
    ClsData::PlaySetting.FirstGame = first;
    OpenPlayScreen();
    if (game.IsShown("PanHelp")) {
      ASSERT_TRUE(game.Tap("BtnHideHelpClick"));
    }
    ClsData::GamePlayCurr.RestCnt_ = 6;
  }
  bool Ringed(int square) const {
    return game.IsShown("HintRing") &&
           game.Find("HintRing")->localPosition() == Play().Cell(square).node().localPosition();
  }
};

TEST_F(FirstGameHintTest, ARingMarksAGroupMakingTapUntilTheFirstMerge) {
  OpenGame(true);
  SetBoard(Quiet());
  EXPECT_FALSE(game.IsShown("HintRing"));  // no tap makes a group
  Board noMerge = RowOfThreeOnTap(5);
  noMerge[35] = 50;  // tapped without a group
  SetBoard(noMerge);
  EXPECT_TRUE(Ringed(2));
  TapSquare(35);
  EXPECT_FALSE(game.IsShown("HintRing"));
  SettleTurn();
  EXPECT_TRUE(Ringed(2));  // still before the first merge
  TapSquare(2);
  SettleTurn();
  SetBoard(RowOfThreeOnTap(5));
  EXPECT_FALSE(game.IsShown("HintRing"));
}

TEST_F(FirstGameHintTest, ALaterGameHasNoRing) {
  OpenGame(false);
  SetBoard(RowOfThreeOnTap(5));
  EXPECT_FALSE(game.IsShown("HintRing"));
}

TEST(BoardClips, TheMergeClipClimbsToItsLastStepAndStays) {
  EXPECT_EQ(sound::MergeClipName(0), "ClipMerge1");
  EXPECT_EQ(sound::MergeClipName(3), "ClipMerge3");
  EXPECT_EQ(sound::MergeClipName(sound::kMergeSteps + 5),
            "ClipMerge" + std::to_string(sound::kMergeSteps));
}

}  // namespace
