/*
 * Checks the texts made for time spans and numbers, mostly through tables of inputs and expected
 * strings, and the helpers that put numbers on text nodes. The chosen language is global state, so
 * the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/node.h"
#include "state/cls_com_fun.h"
#include "state/cls_data.h"
#include "state/number_format.h"

namespace {

// Larger units push out smaller ones: 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the 5
// is dropped. Negative, NaN and infinite times read 0.
TEST(TimedisplayTest, WritesAtMostTwoUnits) {
  const struct {
    float time;
    const char* text;
  } cases[] = {
      {0, "0"},
      {45, "45S"},
      {60, "1M 0S"},
      {125, "2M 5S"},
      {3600, "1H 0M"},
      {3725, "1H 2M"},
      {86400, "1D 0H"},
      {90000, "1D 1H"},
      {-1, "0"},
      {-125, "0"},
      {-90000, "0"},
      {59.6f, "60S"},
      {0.4f, "0S"},        // a sliver of a second rounds to 0 yet still counts as seconds
      {119.5f, "1M 60S"},  // the seconds are rounded, the minutes are not
      {3599, "59M 59S"},
      {86399, "23H 59M"},
      {900, "15M 0S"},
      {1e20f, "1.15740743060287E+15D 8H"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
      {std::numeric_limits<float>::infinity(), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClsComFun::Timedisplay(c.time), c.text) << "time " << c.time;
  }
}

TEST(TimedisplayTest, ShowsTheUnitsOfTheChosenLanguage) {
  const struct {
    int langSelect;
    float time;
    const char* text;
  } cases[] = {
      {1, 899, "14분 59초"}, {1, 90000, "1일 1시간"}, {1, 3725, "1시간 2분"},
      {1, 45, "45초"},       {0, 899, "14M 59S"},     {2, 899, "14M 59S"},
  };
  for (const auto& c : cases) {
    ClsData::PlaySetting.LangSelect = c.langSelect;
    EXPECT_EQ(ClsComFun::TimedisplayShown(c.time), c.text) << c.langSelect << " " << c.time;
  }
  // No fixture resets ClsData here, so the 2 set by the last case would carry over into later
  // tests in the process.
  ClsData::PlaySetting.LangSelect = 0;
}

TEST(FormatNumberTest, RoundsHalvesAwayFromZeroAndGroupsByThree) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {42, "42"},
      {100, "100"},
      {999, "999"},
      {12345, "12,345"},
      {1000005, "1,000,005"},
      {1000, "1,000"},
      {1234567.4, "1,234,567"},
      {2.5, "3"},
      {-2.5, "-3"},
      {0.4, "0"},
      {-0.4, "0"},
      {-1234.5, "-1,235"},
      {999999.5, "1,000,000"},
      {1e15, "1,000,000,000,000,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
}

TEST(FormatNumberTest, HugeValuesShowEveryDigitOfTheirExactValue) {
  // The first two values are neighbouring doubles on either side of the signed 64-bit limit: the
  // second is 2 to the power 63, which no longer fits.
  for (double value : {9223372036854774784.0, 9223372036854775808.0, 1e20, -3.5e21, 1.5e300,
                       std::numeric_limits<double>::max()}) {
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.0f", value);
    std::string shown = FormatNumber(value);
    std::erase(shown, ',');
    EXPECT_EQ(shown, exact);
  }
  // The loop strips the commas, so the grouping of a huge value is checked here.
  EXPECT_EQ(FormatNumber(1e20), "100,000,000,000,000,000,000");
}

TEST(NumberTextTest, FiguresShowOnTheirTextsAndNowhereWithoutOne) {
  engine::Text score("txtScore");
  engine::Text taps("txtRestCnt");
  ShowNumber(&score, 1234.5);
  ShowCount(&taps, 3, "taps:");
  EXPECT_EQ(score.text, "1,235");
  EXPECT_EQ(taps.text, "taps:3");
  // Written over from elsewhere: the text knows it no longer shows the number.
  score.text = "x";
  taps.text = "x";
  ShowNumber(&score, 1234.5);
  ShowCount(&taps, 3, "taps:");
  EXPECT_EQ(score.text, "1,235");
  EXPECT_EQ(taps.text, "taps:3");
  // A missing text must be passed over without a crash; there is nothing to compare.
  ShowNumber(nullptr, 5);
  ShowCount(nullptr, 5);
}

}  // namespace
