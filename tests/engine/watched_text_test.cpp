// A drawn text holding a number shows its characters when read, and changes its
// look (and its layout's revision) only when what it shows changes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "engine/look_revision.h"
#include "engine/number_chars.h"
#include "engine/watched_text.h"

namespace {

using engine::WatchedText;

// The steps run in order on one text, so changesLook compares with what the step before left
// showing. Moving or removing a step can change what the next one should expect.
struct Step {
  const char* what;
  std::function<void(WatchedText&)> write;
  const char* shown;
  bool changesLook;
};

TEST(WatchedTextTest, ShowsItsNumberWhenReadAndChangesOnlyWithWhatItShows) {
  // Some steps rule out shortcuts. -7 is as long as 42, so comparing lengths is not enough. NaN is
  // not equal to itself, so comparing numbers would report a change each time. After the edit to
  // "0!", showing 0 again must count as a change although 0 was the last number given.
  const Step steps[] = {
      {"a number", [](WatchedText& t) { t.ShowDecimal(42); }, "42", true},
      {"the same number", [](WatchedText& t) { t.ShowDecimal(42); }, "42", false},
      {"a negative one as long", [](WatchedText& t) { t.ShowDecimal(-7); }, "-7", true},
      {"several numbers before a read",
       [](WatchedText& t) {
         t.ShowDecimal(5);
         // Nothing reads the text between the two writes, so only the later number is seen.
         t.ShowDecimal(12345);
       },
       "12345", true},
      {"a prefix", [](WatchedText& t) { t.ShowDecimal(7, "taps:"); }, "taps:7", true},
      {"the same prefix and number", [](WatchedText& t) { t.ShowDecimal(7, "taps:"); }, "taps:7",
       false},
      {"another prefix", [](WatchedText& t) { t.ShowDecimal(7, "left:"); }, "left:7", true},
      {"the number's own characters", [](WatchedText& t) { t = "left:7"; }, "left:7", false},
      {"characters after a number", [](WatchedText& t) { t = "hello"; }, "hello", true},
      {"a number after characters", [](WatchedText& t) { t.ShowDecimal(7); }, "7", true},
      {"a whole number", [](WatchedText& t) { t.ShowWholeNumber(1234567.4); }, "1,234,567", true},
      {"the same whole number", [](WatchedText& t) { t.ShowWholeNumber(1234567.4); }, "1,234,567",
       false},
      {"the decimal of another form", [](WatchedText& t) { t.ShowDecimal(1234567); }, "1234567",
       true},
      {"not a number", [](WatchedText& t) { t.ShowWholeNumber(NAN); }, "NaN", true},
      {"not a number again", [](WatchedText& t) { t.ShowWholeNumber(NAN); }, "NaN", false},
      {"cleared", [](WatchedText& t) { t.clear(); }, "", true},
      {"cleared again", [](WatchedText& t) { t.clear(); }, "", false},
      {"a number after a clear", [](WatchedText& t) { t.ShowDecimal(0); }, "0", true},
      {"a number edited in place", [](WatchedText& t) { t.Edit() += "!"; }, "0!", true},
      {"the number the edit started from", [](WatchedText& t) { t.ShowDecimal(0); }, "0", true},
  };
  WatchedText text;
  for (const Step& step : steps) {
    const auto look = engine::LookRevision();
    const auto revision = text.revision();
    step.write(text);
    // Both revisions are checked before the characters are read, so a change has to be counted
    // when it is written and not when it is first shown.
    EXPECT_EQ(engine::LookRevision() != look, step.changesLook) << step.what;
    EXPECT_EQ(text.revision() != revision, step.changesLook) << step.what;
    EXPECT_EQ(text.get(), step.shown) << step.what;
    EXPECT_EQ(text.empty(), std::string(step.shown).empty()) << step.what;
  }
}

// INT_MIN is the hard case: its positive counterpart does not fit an int, so simply negating it
// would overflow.
TEST(WatchedTextTest, DecimalsHaveEveryDigitAndTheirSign) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "0"},
               {9, "9"},
               {10, "10"},
               {99, "99"},
               {100, "100"},
               {1001, "1001"},
               {-5, "-5"},
               {-100, "-100"},
               {INT_MAX, "2147483647"},
               {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    // The buffer has to hold the longest case here, the 11 characters of INT_MIN.
    char chars[engine::kMostNumberChars];
    char* const end = chars + sizeof chars;
    // The characters are written to finish at the end pointer, and the result points to the first
    // of them. For -100 that is four characters before the end. No terminator is needed, since the
    // string is built from the two pointers.
    EXPECT_EQ(std::string(engine::DecimalBefore(end, c.value), end), c.text) << c.value;
  }
}

}  // namespace
