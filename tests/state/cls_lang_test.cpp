/*
 * Checks how the text table in ClsData::G_Lang_S follows the language setting. A test sets
 * LangSelect, calls the loader and reads rows by number; changing the setting alone leaves the old
 * table in place. The last test calls the copying step directly on a table that is too short.
 */
#include <gtest/gtest.h>

#include "state/cls_data.h"
#include "state/cls_lang.h"
#include "tests/state/state_test_support.h"

namespace {

using ClsLangTest = state_test::StateTest;

TEST_F(ClsLangTest, LangSelectPicksTheTableAndAnyOtherValueMeansEnglish) {
  const struct {
    int lang;
    const char* row0;
    const char* row13;
  } cases[] = {
      {0, "Score", "There is a new version.  Please upgrade."},
      {1, "점수", "새로운 버전이 있습니다. 업그레이드 하십시오."},
      {2, "Score", "There is a new version.  Please upgrade."},
      {-1, "Score", "There is a new version.  Please upgrade."},
  };
  for (const auto& c : cases) {
    ClsData::PlaySetting.LangSelect = c.lang;
    ClsLang::LoadLangData();
    // Asserted so that row 13 is not read from a shorter table.
    ASSERT_EQ(ClsData::G_Lang_S.size(), 26u) << "LangSelect " << c.lang;
    EXPECT_EQ(ClsData::G_Lang_S[0], c.row0);
    EXPECT_EQ(ClsData::G_Lang_S[13], c.row13);
  }
}

TEST_F(ClsLangTest, RowsKeepTheirNumbersInBothLanguages) {
  ClsData::PlaySetting.LangSelect = 0;
  ClsLang::LoadLangData();
  // A copy, because the next load overwrites the table; the Korean one can be a reference, as no
  // load follows it.
  const std::vector<std::string> english = ClsData::G_Lang_S;
  ClsData::PlaySetting.LangSelect = 1;
  ClsLang::LoadLangData();
  const std::vector<std::string>& korean = ClsData::G_Lang_S;

  EXPECT_EQ(english[5], "Cat Add 1.");
  EXPECT_EQ(korean[5], "Cat Add 1");
  EXPECT_EQ(english[8], "Click cell. Same number of cells are removed.");
  EXPECT_EQ(korean[8], "Cell을 Click하면 Cell과 같는 숫자의 Cell들이 제거됩니다.");
  EXPECT_EQ(english[19], "--");
  EXPECT_EQ(korean[19], "--");
  EXPECT_EQ(english[25], "You can UnDo using 50 gems.");
  EXPECT_EQ(korean[25], "보석을 50개 사용하여 UnDo를 할수있습니다.");
  for (int unused : {11, 12, 15, 16, 23, 24}) {
    EXPECT_EQ(english[unused], "") << unused;
    EXPECT_EQ(korean[unused], "") << unused;
  }
}

TEST_F(ClsLangTest, ALanguageChangeShowsOnlyOnceTheTableIsLoadedAgain) {
  ClsData::PlaySetting.LangSelect = 0;
  ClsLang::LoadLangData();
  ClsData::PlaySetting.LangSelect = 1;
  EXPECT_EQ(ClsData::G_Lang_S[0], "Score");
  ClsLang::LoadLangData();
  EXPECT_EQ(ClsData::G_Lang_S[0], "점수");
}

TEST_F(ClsLangTest, ACopyThatFailsKeepsTheRowsCopiedBeforeAndIsLogged) {
  // Three rows stand where the full table has 26, so the copy fills rows 0 to 2 and fails at the
  // fourth, without growing the table or undoing what it wrote.
  ClsData::G_Lang_S.assign(3, "old");
  ClsData::PlaySetting.LangSelect = 0;
  ClsLang::SetL();
  EXPECT_EQ(ClsData::G_Lang_S, (std::vector<std::string>{"Score", "Top Number", "Total Rescued"}));
  ASSERT_EQ(LogMessages().size(), 1u);
  EXPECT_TRUE(LogMessages()[0].starts_with("ClsLang::LoadLangData Error=")) << LogMessages()[0];
}

}  // namespace
