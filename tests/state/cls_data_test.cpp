/*
 * Pins down the starting values of the shared ClsData statics and the argument order of the record
 * constructors. One helper holds the expected defaults, and the first test runs it before changing
 * the statics and again after the reset. It therefore needs statics that nothing in the same
 * process has changed before it.
 */
#include <gtest/gtest.h>

#include "state/cls_data.h"
#include "state/cls_data_fields.h"

namespace {

void ExpectClassDefaults() {
  EXPECT_EQ(ClsData::G_PlayCols, 6);
  EXPECT_EQ(ClsData::G_PlayRows, 6);
  EXPECT_EQ(ClsData::G_CloudFlag, 0);
  EXPECT_EQ(ClsData::G_CloudFlagSub, 0);
  EXPECT_EQ(ClsData::G_msg, "");
  EXPECT_EQ(ClsData::G_PlayMsg, "");
  EXPECT_EQ(ClsData::G_leaderboard_score, 0);
  EXPECT_EQ(ClsData::G_leaderboard_topnumber, 0);
  EXPECT_TRUE(ClsData::VerFlag);
  EXPECT_EQ(ClsData::VerKind, 0);
  EXPECT_EQ(ClsData::G_ScreenW, 1440);
  EXPECT_EQ(ClsData::G_ScreenH, 2560);
  EXPECT_TRUE(ClsData::IsShowDebug);
  EXPECT_EQ(ClsData::G_TapCell, -1);
  EXPECT_EQ(ClsData::G_UserID, "");
  EXPECT_EQ(ClsData::PlaySetting, PlaySettingStru(true, false, false, false, false, 0, 0));
  EXPECT_EQ(ClsData::SoundSetting, SoundSettingStru(false, false, 0, 0, 0));
  EXPECT_EQ(ClsData::GamePlayCurr, GamePlayInfoS(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(0, 0, 0, 0, 0, 0, 0, 0));
  // The size is asserted first, as the loop would pass unnoticed on an empty list.
  ASSERT_EQ(ClsData::GameRankCurr.size(), 10u);
  for (const GameRankInfo& row : ClsData::GameRankCurr) {
    EXPECT_EQ(row.Score, 0);
    EXPECT_EQ(row.RescueCnt, 0);
    EXPECT_EQ(row.MaxValue_, 0);
    EXPECT_FALSE(row.CurrPlay);
  }
  ASSERT_EQ(ClsData::ADInfo.size(), 5u);
  for (const ADInfoStru& slot : ClsData::ADInfo) EXPECT_EQ(slot, ADInfoStru(0, 0, 0, std::nullopt));
  EXPECT_EQ(ClsData::G_LogLevel, 3);
  EXPECT_EQ(ClsData::G_RootPAthpersistentDataPath, "");
  EXPECT_TRUE(ClsData::G_Lang_S.empty());
}

TEST(ClsDataTest, StartsAtTheClassDefaultsAndTheResetPutsThemBack) {
  ExpectClassDefaults();
  ClsData::G_msg = "signed in";
  ClsData::VerFlag = false;
  ClsData::G_TapCell = 7;
  ClsData::PlaySetting = PlaySettingStru(false, true, true, true, true, 1, 1);
  ClsData::SoundSetting.BgmVolume = 50;
  ClsData::GamePlayTotal.Money_ = 100;
  // Index 9 is the last of the ten rows, so a reset that stops short is noticed.
  ClsData::GameRankCurr[9] = GameRankInfo(1, 2, 3, true, {2026, 1, 2, 3, 4, 5, 0});
  ClsData::ADInfo[0].SDate = "20260304050607";
  ClsData::G_Lang_S = {"Start"};
  cls_data_fields::ResetToClassDefaults();
  ExpectClassDefaults();
  // Compares the whole row because the helper above leaves out the date, which was set here too.
  EXPECT_EQ(ClsData::GameRankCurr[9], GameRankInfo());
}

TEST(ClsDataTest, RecordConstructorsTakeFieldOrderButBaseCellDataTakesColumnFirst) {
  const GameRankInfo row(1.5, 200, 9, true, {2026, 1, 2, 3, 4, 5, 0});
  EXPECT_EQ(row.RescueCnt, 1.5);
  EXPECT_EQ(row.Score, 200);
  EXPECT_EQ(row.MaxValue_, 9);
  EXPECT_TRUE(row.CurrPlay);
  EXPECT_EQ(row.WDate.year, 2026);

  // Column and row get different numbers, so swapped arguments would show.
  const BaseCellData cell(13, 7, /*col=*/1, /*row=*/2);
  EXPECT_EQ(cell.BaseCellidx_, 13);
  EXPECT_EQ(cell.Value_, 7);
  EXPECT_EQ(cell.col_, 1);
  EXPECT_EQ(cell.row_, 2);
  EXPECT_EQ(cell.ShallowCopy(), cell);
}

}  // namespace
