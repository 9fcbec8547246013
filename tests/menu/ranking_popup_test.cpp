// The ranking popup of the main menu: ten rows built once per visit, filled from
// the ranking on every opening.
#include <string>
#include <vector>

#include "menu/cls_rank_mgr.h"
#include "menu_fixture.h"

namespace {

// Reads the rows through the scene, as a player sees them, rather than through the ranking
// manager's own list.
class RankingPopupTest : public MenuTest {
 protected:
  // Rows are named by their rank, "1" to "10". The result of Find is dereferenced unchecked, so
  // `rank` must stay in that range and the menu must be open.
  engine::Node& Row(int rank) const { return *game.Find(std::to_string(rank)); }
  // Looks inside the one row, because each row holds texts with the same names.
  std::string RowText(int rank, const std::string& name) const {
    return Row(rank).FindAs<engine::Text>(name)->text;
  }
  // The value texts of a row: score, highest number, unfinished mark, date.
  std::vector<std::string> Values(int rank) const {
    return {RowText(rank, "txtScoreValue"), RowText(rank, "txtResqueValue"),
            RowText(rank, "txtMaxValue"), RowText(rank, "txtTime")};
  }
  // Stores `rows` as the ranking file, so that the menu loads them.
  static void StoreRanking(const std::vector<GameRankInfo>& rows) {
    ClsData::GameRankCurr.fill(GameRankInfo());
    for (std::size_t i = 0; i < rows.size(); ++i) ClsData::GameRankCurr[i] = rows[i];
    save_files::FileRankSave();
  }
};

using Texts = std::vector<std::string>;

TEST_F(RankingPopupTest, AnEmptyTableShowsTenNumberedRowsWithLabelsAndNoValues) {
  OpenMenu();
  const engine::Node* parent = game.Find("RankItemParent");
  ASSERT_EQ(parent->children().size(), 10u);
  for (int rank = 1; rank <= 10; ++rank) {
    SCOPED_TRACE(rank);
    EXPECT_EQ(parent->children()[rank - 1]->name(), std::to_string(rank));
    EXPECT_EQ(RowText(rank, "txtRank"), std::to_string(rank));
    EXPECT_EQ(RowText(rank, "txtScore"), "Score");
    EXPECT_EQ(RowText(rank, "txtResque"), "Top Number");
    EXPECT_EQ(Values(rank), Texts(4, ""));
  }
  // Row 1 above row 2, all inside the popup.
  EXPECT_GT(Row(1).localPosition().y, Row(2).localPosition().y);
}

TEST_F(RankingPopupTest, RowsShowScoreNumberMarkAndShortDateAndPodiumAndMedalsByRank) {
  // The values pass through the display rules: 1234 gains a separator, 987.5 is rounded to "988",
  // `true` becomes the mark "C", and the time of day is left out of the date.
  StoreRanking({GameRankInfo(0, 1234, 9, true, {2026, 1, 2, 13, 5, 0}),
                GameRankInfo(0, 987.5, 7, false, {2025, 12, 31, 23, 59, 0})});
  OpenMenu();
  EXPECT_EQ(Values(1), (Texts{"1,234", "9", "C", "2026-01-02"}));
  EXPECT_EQ(Values(2), (Texts{"988", "7", "", "2025-12-31"}));
  EXPECT_EQ(Values(3), Texts(4, ""));
  struct Case {
    int rank;
    bool flower;
    const char* medal;
    const char* background;
  };
  // Five pictures of each: entry 0 is never shown, ranks past the end show the last.
  for (const Case c :
       {Case{1, true, "rankMedal1", "rankBg1"}, Case{3, true, "rankMedal3", "rankBg3"},
        Case{4, false, "rankMedal4", "rankBg4"}, Case{10, false, "rankMedal4", "rankBg4"}}) {
    // Rank 3 still has the flower and rank 4 does not. Rank 10 shows the same pictures as rank 4,
    // since 4 is the last entry of the lists.
    SCOPED_TRACE(c.rank);
    EXPECT_EQ(Row(c.rank).Find("ImgFlower")->activeSelf(), c.flower);
    EXPECT_EQ(Row(c.rank).FindAs<engine::Image>("ImgMedal")->picture, c.medal);
    EXPECT_EQ(Row(c.rank).FindAs<engine::Image>("ImgBg")->picture, c.background);
  }
}

TEST_F(RankingPopupTest, EachOpeningRefillsTheRowsWithoutRebuildingThem) {
  OpenMenu();
  engine::Node* first = &Row(1);
  // Changed in memory only and never saved, so the text below proves that opening the popup reads
  // the current table and not the file.
  ClsData::GameRankCurr[0] = GameRankInfo(0, 50, 5, false, {2026, 1, 5});
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  EXPECT_EQ(Values(1), (Texts{"50", "5", "", "2026-01-05"}));
  // The same address means that the row was filled again in place.
  EXPECT_EQ(&Row(1), first);
  EXPECT_EQ(game.Find("RankItemParent")->children().size(), 10u);
}

TEST_F(RankingPopupTest, MedalsComeFromTheListByRankAndTheLastPastItsEnd) {
  OpenMenu();
  ClsRankMgr& ranking = *ClsRankMgr::instance;
  // With three entries the last index is 2, so rank 3 and rank 10 both get "m2".
  ranking.SPRMedal = {"m0", "m1", "m2"};
  EXPECT_EQ(ranking.GetMedal(1), "m1");
  EXPECT_EQ(ranking.GetMedal(2), "m2");
  EXPECT_EQ(ranking.GetMedal(3), "m2");
  EXPECT_EQ(ranking.GetMedal(10), "m2");
}

TEST_F(RankingPopupTest, KoreanLabelsComeFromTheLanguageTable) {
  // Chosen before the menu loads, because the rows get their labels when they are built.
  ClsData::PlaySetting.LangSelect = 1;
  OpenMenu();
  EXPECT_EQ(RowText(4, "txtScore"), "점수");
  EXPECT_EQ(RowText(4, "txtResque"), "최고숫자");
}

TEST_F(RankingPopupTest, FewerRowViewsThanRowsLogTheLengthsAndKeepTheRowsFilledBefore) {
  OpenMenu();
  ClsRankMgr& ranking = *ClsRankMgr::instance;
  // Leaves three views for a table of ten, so filling fails at the fourth row, after the first
  // three are done.
  ranking.ScriptClsRank.resize(3);
  ClsData::GameRankCurr[0].Score = 70;
  ranking.RankReset();
  // The score was changed after the menu opened, so "70" can only come from this RankReset, which
  // filled row 1 before it failed.
  EXPECT_EQ(RowText(1, "txtScoreValue"), "70");
  const std::string log = ReadErrorLog();
  EXPECT_NE(log.find("ClsRankMgr::RankReset Error ClsData.GameRankCurr.Length=10"),
            std::string::npos);
  EXPECT_NE(log.find("ClsRankMgr::RankReset Error ScriptClsRank.Length=3"), std::string::npos);
  EXPECT_NE(log.find("ClsRankMgr::RankReset Error="), std::string::npos);
}

TEST_F(RankingPopupTest, AMissingRowTemplateIsLoggedAndKeepsTheRowsBuilt) {
  OpenMenu();
  ClsRankMgr& ranking = *ClsRankMgr::instance;
  ranking.PfbRankItem = "PfbMissing";
  // Building again with an unknown template must log the error and leave the earlier ten rows as
  // they were, neither removed nor doubled.
  ranking.CreateItem();
  EXPECT_NE(ReadErrorLog().find("ClsRankMgr::CreateItem Error="), std::string::npos);
  EXPECT_EQ(game.Find("RankItemParent")->children().size(), 10u);
}

}  // namespace
