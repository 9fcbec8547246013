// Seeded games of random taps, undos and items, replayed frame by frame: every
// board, figure, shown text and moving view folds into one fingerprint per game,
// checked against the fingerprints this build of the game was recorded with. A
// change in what the player sees, or when, changes a fingerprint.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/node.h"

namespace {

// FNV-1a over the values fed to it.
class Fingerprint {
 public:
  // Feeds all eight bytes, lowest first, so the result does not depend on the machine's byte
  // order: 258 goes in as 2, 1 and six zeros.
  void Add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" hashes
  // differently from "a" then "bc".
  void Add(const std::string& text) {
    Add(static_cast<std::int64_t>(text.size()));
    for (char c : text) Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
  // The order, exclusive-or and then multiply, is what makes this the 1a variant. The product is
  // meant to overflow, which for an unsigned type wraps modulo 2^64.
  void Byte(std::uint8_t b) { hash_ = (hash_ ^ b) * 1099511628211ull; }
  std::uint64_t hash_ = 14695981039346656037ull;
};

struct Outcome {
  std::uint64_t fingerprint;
  int frames;
};

class ReplayTest : public PlayScreenTest {
 protected:
  // Plays one game of seeded actions, from the opening turn to its game over.
  Outcome PlayGame(unsigned seed) {
    OpenPlayScreen();
    if (game.IsShown("PanHelp")) {
      EXPECT_TRUE(game.Tap("BtnHideHelpClick"));
    }
    // The views are looked up afresh for each game because the play screen is opened again for
    // each one.
    CollectViews();
    // The standard fixes this generator's output for a given seed. Its raw numbers are reduced
    // with % because the results of the standard distributions may differ between libraries.
    std::mt19937 random(seed);
    Fingerprint print;
    int frames = 0;
    // The cap ends a game that never reaches its end state. Such a game would report 20000 frames,
    // far from any recorded count, and so fail.
    while (Play().PlayState_ != PlayState::IsEnd && frames < 20000) {
      Act(random);
      game.RunFrames(1);
      // Counts passes of this loop, not engine frames: a tap that lands runs a frame of its own
      // besides the one above.
      ++frames;
      Observe(print);
    }
    return {print.value(), frames};
  }

 private:
  void CollectViews() {
    texts_.clear();
    for (const char* name : {"txtScore", "txtTopScore", "txtRescue", "txtRestCnt", "txtPlayMoney",
                             "txtPlayMsg", "txtBonus1", "txtBonus2", "txtBonus3", "txtBonus4",
                             "txtGameOverScore", "txtGameOverRescue"}) {
      // A name without a text is left out, since Observe dereferences each pointer kept here.
      if (auto* text = game.Find<engine::Text>(name)) texts_.push_back(text);
    }
    moving_.clear();
    for (int i = 0; i < 36; ++i) moving_.push_back(game.Find(Named("ActCell", i)));
    for (int i = 0; i < 20; ++i) moving_.push_back(game.Find(Named("AddScore", i)));
    for (int i = 0; i < 5; ++i) moving_.push_back(game.Find("AddCoin" + std::to_string(i)));
  }

  static std::string Named(const char* prefix, int i) {
    return prefix + std::string(i < 10 ? "0" : "") + std::to_string(i);
  }

  // Mostly taps on squares, now and then an undo or an item, at any moment,
  // turns running or not.
  void Act(std::mt19937& random) {
    // Both numbers are drawn on every pass, even when the square goes unused, so each pass takes
    // exactly two. Drawing more, fewer or in another order would change every game after that
    // point.
    const unsigned roll = random() % 100;
    const int square = static_cast<int>(random() % 36);
    // Of the 100 rolls, 0 to 11 tap a square, 12 to 16 have one action each, and 17 to 99 do
    // nothing, which leaves the game time to run its turns.
    if (roll < 12) {
      // The name holds the square's number, its column and its row, two digits each: square 8
      // gives 08, 02 and 01.
      TapIfShown(Named("BaseCell", square) + Named("", square % 6) + Named("", square / 6));
    } else if (roll == 12) {
      TapIfShown("BtnUndo");
    } else if (roll == 13) {
      TapIfShown("BtnBonus1OpenClick");
    } else if (roll == 14) {
      TapIfShown("BtnBonus2OpenClick");
    } else if (roll == 15) {
      TapIfShown("BtnBonus3OpenClick");
      TapIfShown("BtnOK");
    } else if (roll == 16) {
      TapIfShown("BtnBonusPopUpCloseClick");
    }
  }

  // A tap on something hidden returns false and is ignored, because random choices often land on a
  // button that is not up.
  void TapIfShown(const std::string& name) { (void)game.Tap(name); }

  void Observe(Fingerprint& print) const {
    // The order of the values is part of the fingerprint, so moving, adding or dropping one here
    // means recording all the games again.
    for (int i = 0; i < 36; ++i) print.Add(Value(i));
    const GamePlayInfoS& g = ClsData::GamePlayCurr;
    for (double figure : {g.Score_, ClsData::GamePlayTotal.Money_}) {
      print.Add(static_cast<std::int64_t>(figure));
    }
    for (int figure : {g.MaxValue_, g.RestCnt_, g.ItemUse1_, g.ItemUse2_, g.ItemUse3_,
                       static_cast<int>(Play().PlayState_), Play().IsPlayMoving ? 1 : 0,
                       ClsData::G_TapCell, game.IsShown("BtnUndo") ? 1 : 0}) {
      print.Add(figure);
    }
    for (const engine::Text* text : texts_) print.Add(text->text);
    for (const engine::Node* node : moving_) {
      print.Add(node->activeSelf() ? 1 : 0);
      // Positions are kept in sixteenths of a unit and cut towards zero, so 2.53 becomes 40. A
      // drift smaller than that usually leaves the fingerprint alone.
      print.Add(static_cast<std::int64_t>(node->localPosition().x * 16));
      print.Add(static_cast<std::int64_t>(node->localPosition().y * 16));
    }
  }

  std::vector<const engine::Text*> texts_;
  std::vector<const engine::Node*> moving_;
};

TEST_F(ReplayTest, SeededGamesPlayFrameForFrameAsRecorded) {
  // The entry at index i belongs to seed i + 1, so the order must be kept.
  const std::vector<Outcome> recorded = {
      {0xc37463d135421e11ull, 1208}, {0x9805ff071c322102ull, 208},  {0x32cd5e98c1c11e8aull, 885},
      {0x0e4b06ae11d434b2ull, 635},  {0x2aa8bd7e284a4cc5ull, 1068}, {0x15b7f999a8a0518bull, 737},
      {0x19fea31c75ff9020ull, 849},  {0x00f589ec1bc06bc7ull, 85},   {0x262e141fdc88893aull, 1246},
      {0xf8d92fa0e8b9e239ull, 886},  {0x61449d00073d8e4dull, 91},   {0xf3d263ee5c1e3690ull, 384},
      {0x317603d620c438acull, 354},  {0x868e852bd52a818aull, 711},  {0xe1b42402ce5810b3ull, 146},
      {0x076932d219766083ull, 620},  {0xea0aac1532081c2bull, 590},  {0x0016ea9d68f6f43eull, 143},
      {0xbf53caec28c220e0ull, 174},  {0x0e762837391dd8f8ull, 412},  {0x64094d027da1bd89ull, 367},
      {0xa16337c86542eaacull, 617},  {0xadaff84e8184cd12ull, 786},  {0x0d6dc8f43c0a0a0full, 316},
      {0x3b802fc9ac809e4bull, 327},  {0xf1ca1ed718924bccull, 413},  {0x459205717199a0e8ull, 978},
      {0x8d359f52e8de4cffull, 288},  {0x7f1cabc879f10736ull, 826},  {0x1b39737ba94df4abull, 874},
      {0x92b79263adc0b9f4ull, 1129}, {0x6f6b50119a6d59bbull, 1435}, {0xf848faf4bb9e47d7ull, 293},
      {0x3a4338e53d83f157ull, 1841}, {0x49b4fff3a1c22583ull, 1191}, {0xd1663db42a233d4eull, 1190},
      {0x3cde97be4897f92aull, 1321}, {0x42ac5b70cfb43082ull, 342},  {0xf380a1acc8b3a58cull, 1271},
      {0xaab71420c45f0417ull, 931},
  };
  std::vector<Outcome> played;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // State left by one game would otherwise carry into the next and make its result depend on the
    // seeds played before it.
    ResetState();
    played.push_back(PlayGame(seed));
    game.LoadScreen("GameMenu");
  }
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].fingerprint, recorded[i].fingerprint) << "seed " << i + 1;
    EXPECT_EQ(played[i].frames, recorded[i].frames) << "seed " << i + 1;
  }
}

}  // namespace
