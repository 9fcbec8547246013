// Seeded games of random taps, undos and items, replayed frame by frame: every
// board, figure, shown text and moving view folds into one fingerprint per game,
// checked against the fingerprints this build of the game was recorded with. A
// change in what the player sees, or when, changes a fingerprint.
#include <cstdint>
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
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Add(const std::string& text) {
    Add(static_cast<std::int64_t>(text.size()));
    for (char c : text) Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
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
    save_files::InitGamePlayTotal();  // the gems and items the games were recorded with
    OpenPlayScreen();
    if (game.IsShown("PanHelp")) {
      EXPECT_TRUE(game.Tap("BtnHideHelpClick"));
    }
    CollectViews();
    std::mt19937 random(seed);
    Fingerprint print;
    int frames = 0;
    while (Play().PlayState_ != PlayState::IsEnd && frames < 20000) {
      Act(random);
      game.RunFrames(1);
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
    const unsigned roll = random() % 100;
    const int square = static_cast<int>(random() % 36);
    if (roll < 12) {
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

  void TapIfShown(const std::string& name) { (void)game.Tap(name); }

  void Observe(Fingerprint& print) const {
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
      print.Add(static_cast<std::int64_t>(node->localPosition().x * 16));
      print.Add(static_cast<std::int64_t>(node->localPosition().y * 16));
    }
  }

  std::vector<const engine::Text*> texts_;
  std::vector<const engine::Node*> moving_;
};

TEST_F(ReplayTest, SeededGamesPlayFrameForFrameAsRecorded) {
  const std::vector<Outcome> recorded = {
      {0xc37463d135421e11ull, 1208}, {0x430d67ec4b35311dull, 58},   {0x85d984dc398ef99eull, 699},
      {0xbd9ff0ef76643291ull, 548},  {0x2b951a82519d56d4ull, 863},  {0x21950d9457095551ull, 655},
      {0xb716fda1d07c6f46ull, 994},  {0xd67453c7adff6d9bull, 460},  {0x3e895153ce336d70ull, 1135},
      {0x89320e207b1120c3ull, 179},  {0xab0f6267cdb12555ull, 1102}, {0x8b69efb4469ebaa3ull, 215},
      {0x04565a7df649bebcull, 598},  {0x1ff2b2656b8b34a4ull, 129},  {0x56e3c464dc633695ull, 836},
      {0x3f032a9861db1457ull, 1017}, {0x6265d9b61cccae6full, 600},  {0x748607d5eb4f83ceull, 224},
      {0x7514fbbf806b5facull, 1277}, {0x731ca3e20418191aull, 1538}, {0xf014ca750c8f09f9ull, 1101},
      {0x54d5f0e8cbe17569ull, 602},  {0x318a28002b1a1906ull, 301},  {0x840e6c9395e0d14bull, 302},
      {0xb70a5c161bcf0a1dull, 416},  {0xfef2eb08b098549eull, 2315}, {0x5ebb67010602f564ull, 1022},
      {0x8027dd6f699d702full, 524},  {0x8c50401cbd341f94ull, 115},  {0x53fb3f77429dc4d4ull, 844},
      {0x0201c6db7f34f78bull, 717},  {0xcaf9b8fe72233eddull, 759},  {0x1ab3599ac3dcfc85ull, 1146},
      {0x44cb03f064720548ull, 1400}, {0xc587c75b2f30eff3ull, 1100}, {0xa5c42d78136d00f3ull, 60},
      {0xe7d6536a55dab4ddull, 88},   {0x4420b47935e754d4ull, 342},  {0x171f52d8fc7f7ba1ull, 256},
      {0x4806138e1c135fbdull, 1559},
  };
  std::vector<Outcome> played;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ResetState();
    played.push_back(PlayGame(seed));
  }
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].fingerprint, recorded[i].fingerprint) << "seed " << i + 1;
    EXPECT_EQ(played[i].frames, recorded[i].frames) << "seed " << i + 1;
  }
}

}  // namespace
