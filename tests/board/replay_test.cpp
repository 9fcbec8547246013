// Seeded games of random taps, undos and items, replayed frame by frame: every
// board and figure, every shown text and every moving view fold into three
// fingerprints per game, checked against those this build of the game was
// recorded with. A change in the rules or their timing changes the first; what
// the screen writes, the second; where the moving views stand, the third.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "state/save_files.h"
#include "support/board_fixture.h"

namespace {

// FNV-1a over the values fed to it.
class Fingerprint {
 public:
  void Add(std::int64_t value) {
    // Feeds eight bytes, lowest first, whatever the size of the caller's type, so the result does
    // not depend on the machine's byte order.
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Add(const std::string& text) {
    // The length goes in first, so that "ab" then "c" and "a" then "bc" give different hashes.
    Add(static_cast<std::int64_t>(text.size()));
    for (char c : text) Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(std::uint8_t b) { hash_ = (hash_ ^ b) * 1099511628211ull; }
  // The start value is not zero; from zero, leading zero bytes would leave the hash at zero and go
  // unnoticed.
  std::uint64_t hash_ = 14695981039346656037ull;
};

// The field order is relied on by the braces in PlayGame, the recorded table and the printed rows;
// change all of them together.
struct Outcome {
  std::uint64_t rules;
  std::uint64_t texts;
  std::uint64_t motion;
  int frames;
};

struct Prints {
  Fingerprint rules;
  Fingerprint texts;
  Fingerprint motion;
};

// PlayGame opens the screen, looks up the views once, then repeats act, one frame, observe. The
// view lists are shared between CollectViews, which fills them, and Observe, which reads them each
// frame.
class ReplayTest : public PlayScreenTest {
 protected:
  // Plays one game of seeded actions, from the opening turn to its game over.
  Outcome PlayGame(unsigned seed) {
    save_files::InitGamePlayTotal();  // the gems and items the games were recorded with
    OpenPlayScreen();
    if (game.IsShown("PanHelp")) {
      EXPECT_TRUE(game.Tap("BtnHideHelpClick"));
    }
    // Has to follow OpenPlayScreen, because the pointers are looked up in the screen now loaded.
    CollectViews();
    // The standard fixes the number sequence of mt19937, and Act takes plain remainders of it
    // instead of a library distribution, whose results may differ between implementations.
    std::mt19937 random(seed);
    Prints print;
    int frames = 0;
    // The cap ends a game that never reaches IsEnd. Its count of 20000 then fails the comparison,
    // as the longest recorded game has 2315 frames.
    while (Play().PlayState_ != PlayState::IsEnd && frames < 20000) {
      Act(random);
      game.RunFrames(1);
      ++frames;
      Observe(print);
    }
    return {print.rules.value(), print.texts.value(), print.motion.value(), frames};
  }

 private:
  void CollectViews() {
    // One fixture object plays all the seeds, so pointers from the game before must be dropped.
    texts_.clear();
    for (const char* name : {"txtScore", "txtTopScore", "txtRescue", "txtRestCnt", "txtPlayMoney",
                             "txtPlayMsg", "txtBonus1", "txtBonus2", "txtBonus3", "txtBonus4",
                             "txtGameOverScore", "txtGameOverRescue"}) {
      if (auto* text = game.Find<engine::Text>(name)) texts_.push_back(text);
    }
    moving_.clear();
    // These 61 views are stored without a null check and Observe dereferences each one, so every
    // name must exist on the screen. The texts above are skipped when absent.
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
    // Both numbers are drawn on every call, even when the square goes unused, so each frame takes
    // exactly two from the sequence and later actions do not shift.
    const unsigned roll = random() % 100;
    const int square = static_cast<int>(random() % 36);
    if (roll < 12) {
      // The name holds the index, then column, then row, two digits each: square 15 gives
      // BaseCell150302.
      TapIfShown(Named("BaseCell", square) + Named("", square % 6) + Named("", square / 6));
    } else if (roll == 12) {
      TapIfShown("BtnUndo");
    } else if (roll == 13) {
      TapIfShown("BtnBonus1OpenClick");
    } else if (roll == 14) {
      TapIfShown("BtnBonus2OpenClick");
    } else if (roll == 15) {
      TapIfShown("BtnBonus3OpenClick");
      // Tried in the same frame, whether or not the button before it took its tap.
      TapIfShown("BtnOK");
    } else if (roll == 16) {
      TapIfShown("BtnBonusPopUpCloseClick");
    }
  }

  // A tap that achieves nothing is a normal part of a random game, so the result is dropped
  // instead of expected.
  void TapIfShown(const std::string& name) { (void)game.Tap(name); }

  // The order and number of the values fed here are part of each fingerprint; adding or moving one
  // invalidates the recorded table even if the game is unchanged.
  void Observe(Prints& print) const {
    for (int i = 0; i < 36; ++i) print.rules.Add(Value(i));
    const GamePlayInfoS& g = ClsData::GamePlayCurr;
    for (double figure : {g.Score_, ClsData::GamePlayTotal.Money_}) {
      // The cast drops any fraction, so only whole points and gems count.
      print.rules.Add(static_cast<std::int64_t>(figure));
    }
    for (int figure : {g.MaxValue_, g.RestCnt_, g.ItemUse1_, g.ItemUse2_, g.ItemUse3_,
                       static_cast<int>(Play().PlayState_), Play().IsPlayMoving ? 1 : 0,
                       ClsData::G_TapCell, game.IsShown("BtnUndo") ? 1 : 0}) {
      print.rules.Add(figure);
    }
    for (const engine::Text* text : texts_) print.texts.Add(text->text);
    for (const engine::Node* node : moving_) {
      print.motion.Add(node->activeSelf() ? 1 : 0);
      // Positions are kept in sixteenths of a unit, cut toward zero: 10.05 and 10.06 both become
      // 160, while 10.07 becomes 161.
      print.motion.Add(static_cast<std::int64_t>(node->localPosition().x * 16));
      print.motion.Add(static_cast<std::int64_t>(node->localPosition().y * 16));
    }
  }

  // Neither list owns its views; the pointers serve only while the screen they came from is
  // loaded.
  std::vector<const engine::Text*> texts_;
  std::vector<const engine::Node*> moving_;
};

TEST_F(ReplayTest, SeededGamesPlayFrameForFrameAsRecorded) {
  // Row i belongs to seed i + 1, so rows must stay in seed order.
  const std::vector<Outcome> recorded = {
      {0x5a3afbff157e5ab2ull, 0x46c18fe273258e47ull, 0x5d794621c25005d3ull, 1208},
      {0xf45dcfdeb77cc0f7ull, 0xdb5ed92f6d1661edull, 0x264a3ad81954713bull, 58},
      {0x586f35bb9c3bd9fdull, 0xc4f58d70759b4137ull, 0x9c22054b9412dce0ull, 699},
      {0x6994b29b7377c10cull, 0x6139d4bb4bb22a35ull, 0x08f0773235cabfa5ull, 548},
      {0x3b081267bdb3c0f4ull, 0x8ea6b9e824ce3b91ull, 0xf9438ca3b94cd138ull, 863},
      {0x43b28f6704a05197ull, 0xd8633420887d9d2aull, 0xf9d8dce4de99db3aull, 655},
      {0x9e560e5695306d68ull, 0x5c09c3e8f6bcde95ull, 0xf1771b25afb4e99eull, 994},
      {0xc58cb148c776db3bull, 0x80f0d84b6db4b7e6ull, 0x22400075aac8ad6dull, 460},
      {0xb659fb14701b96b0ull, 0x49355ac9f7c06260ull, 0x1442cd710ece650eull, 1135},
      {0x1ac5f46b751a8393ull, 0xd4298caed20a9968ull, 0xff79bfa125cb7a06ull, 179},
      {0xb1d4b1f9190fca49ull, 0xe4ae2e7f73cd1ae5ull, 0xfd826ad2457a2cd9ull, 1102},
      {0x98afcde2d719f573ull, 0x2e9a2b4a10d07ca7ull, 0x6cb91476ba760712ull, 215},
      {0xd9c822f06cf03479ull, 0xab358060b430d340ull, 0xa0841782a0a38d60ull, 598},
      {0xc77323685624e6b0ull, 0x1b63380b0a873093ull, 0x2483a476d78584f0ull, 129},
      {0x00e4ed66545040eaull, 0x0ab4ade851d03c38ull, 0x7d753c6cd1c18c25ull, 836},
      {0x1243cfa153176393ull, 0x5ee0ba6d90b8227full, 0xc7ad3d601bd3ccf6ull, 1017},
      {0xd75ca3501991eb41ull, 0x4c542217665d6832ull, 0x303657d73da91b18ull, 600},
      {0x0787c4190ccd0663ull, 0x6cf43b35d735260full, 0x6f4f8dac7ec39932ull, 224},
      {0x66dc308c5271c253ull, 0xc8a1c0d44cb2795eull, 0xa21165fde6728bb5ull, 1277},
      {0xad179c46aa58f458ull, 0x884e591078021b2eull, 0x46a6e3851859e0cdull, 1538},
      {0x60e0434d5568c4abull, 0x34aff60ac056933bull, 0x6c91de29e045c879ull, 1101},
      {0x4913c4b4f299a064ull, 0xb2a596d69eba472dull, 0x243c0f1064f96270ull, 602},
      {0x81d1b270b91e51b9ull, 0x1171069224390e3aull, 0xf3186805e8f23800ull, 301},
      {0xa3455aee623bd173ull, 0xd7e156122ed5f4c5ull, 0xd0d76f75f8e8127bull, 302},
      {0x04ec9cf5a801e8f6ull, 0xed60cf08c97208f8ull, 0x6c86942678a729acull, 416},
      {0x1acebb817d04d098ull, 0x5268c64cbf05ac98ull, 0xecc55f433755e558ull, 2315},
      {0x54179a29378d8ef9ull, 0x658c3dbc9f9a9ed2ull, 0x51a14a5a93d94259ull, 1022},
      {0x5d42270a9cf40f79ull, 0xe1a4e3065bd64a36ull, 0xa3ae4751302e8686ull, 524},
      {0xfac8e0ad9a1a1406ull, 0xa616c0e43cbf9178ull, 0xbabc1c84c0cc6465ull, 115},
      {0xd6f6589f9b29754aull, 0xcac8e2908ea3f232ull, 0x0f452f16ba730015ull, 844},
      {0x1a6ac24266f8a3b3ull, 0xcbf06fe3215772d1ull, 0xa4f8ce450c7b0a30ull, 717},
      {0x96eda42fe6aed869ull, 0x4744a1120e0aa89aull, 0x3de966ecfcd5e6ddull, 759},
      {0x62877f10b27476f8ull, 0xa11bab6d1e0f7048ull, 0x78cd58cdbf107aadull, 1146},
      {0x265d8fe3ba9b6d64ull, 0x37f7b0e710ebbec5ull, 0xb73bf3e2cf34d151ull, 1400},
      {0xe72117185fd7255eull, 0xbca5ce5dc82e05d8ull, 0x4742022e782baa9dull, 1100},
      {0x7657521069e4b782ull, 0x69df0639e8c95e70ull, 0x6c6aef04a376dee5ull, 60},
      {0xc3fbde59fb40907full, 0xdf95c61ff5b239b4ull, 0xb47185f2d5822a7aull, 88},
      {0xd5cea993c3615697ull, 0x774ffef3a4862ce0ull, 0x9116a1f4f7bd41d9ull, 342},
      {0xecd0e95cf2c53502ull, 0x0eb7617a6fb298ecull, 0xebbced79a5f43bcfull, 256},
      {0x90fcbd240a2c8cb0ull, 0xd6ee5aacfa39d75eull, 0xe343a0d7d070d061ull, 1559},
  };

  std::vector<Outcome> played;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Clears what the previous game left behind, so a seed gives the same result whichever games
    // ran before it.
    ResetState();
    played.push_back(PlayGame(seed));
  }
  // KOVRA_PRINT_REPLAYS=1 prints what was played in the table's own form, for
  // re-recording a fingerprint after a deliberate change.
  if (std::getenv("KOVRA_PRINT_REPLAYS")) {
    // Printing comes before the comparisons, so the full table appears even when they fail. The
    // variable's presence is enough; its value is not read.
    for (const Outcome& o : played) {
      std::printf("{0x%016llxull, 0x%016llxull, 0x%016llxull, %d},\n",
                  static_cast<unsigned long long>(o.rules),
                  static_cast<unsigned long long>(o.texts),
                  static_cast<unsigned long long>(o.motion), o.frames);
    }
  }
  // Stops here if the seed range and the table differ in length, before the loop could index past
  // the end of the table.
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    // Expectations instead of assertions let every seed and column report, which shows whether the
    // rules, the texts or just the motion changed.
    EXPECT_EQ(played[i].rules, recorded[i].rules) << "seed " << i + 1;
    EXPECT_EQ(played[i].texts, recorded[i].texts) << "seed " << i + 1;
    EXPECT_EQ(played[i].motion, recorded[i].motion) << "seed " << i + 1;
    EXPECT_EQ(played[i].frames, recorded[i].frames) << "seed " << i + 1;
  }
}

}  // namespace
