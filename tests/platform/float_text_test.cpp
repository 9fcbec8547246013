// The portable number texts (printf and strtod) against the standard library's
// to_chars and from_chars, on a table of hard cases and on random values.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Limits = std::numeric_limits<double>;

// Some entries share one double: 9007199254740993 is 2^53 + 1, which no double can hold, so it
// rounds to 9007199254740992. 5e-324 is the smallest subnormal, and the two values near 2.225e-308
// lie on either side of the border between subnormal and normal numbers.
const std::vector<double> kHardDoubles = {
    0.0, -0.0, 1.0, -1.0, 0.1, 0.3, 1.0 / 3, 2.0 / 3, 123.5, 900.0, 1e21, 1e22, 1e23,
    123456789012345678.0, 9007199254740993.0, 5e-324, 2.2250738585072014e-308,
    2.2250738585072009e-308, Limits::max(), Limits::min(), Limits::epsilon(), 1e-7, 1e-5, 1e15,
    1e16, 1e17, 0.001, 100000.0, 1234567.0, 9.5, 0.5, 2e-44, 1.0e300,
    // Powers of two, where the interval that reads back is lopsided.
    std::ldexp(1.0, 60), std::ldexp(1.0, -60), std::ldexp(1.0, 1023), std::ldexp(1.0, -1022),
    std::ldexp(1.0, 976), 9007199254740992.0, Limits::infinity(), -Limits::infinity(),
    Limits::quiet_NaN(), -Limits::quiet_NaN()};

// The same borders for float: 16777217 is 2^24 + 1 and rounds to 16777216, 3.4028235e38 is the
// largest finite value and 1.4e-45 the smallest subnormal.
const std::vector<float> kHardFloats = {0.0f,
                                        -0.0f,
                                        1.0f,
                                        0.1f,
                                        0.3f,
                                        123.5f,
                                        900.0f,
                                        16777216.0f,
                                        16777217.0f,
                                        3.4028235e38f,
                                        1.17549435e-38f,
                                        1.4e-45f,
                                        7.038531e-26f,
                                        2.0f / 3,
                                        1e10f,
                                        1e-10f,
                                        33554432.0f,
                                        std::ldexp(1.0f, 90),
                                        std::ldexp(1.0f, -90),
                                        std::numeric_limits<float>::infinity()};

// Returns twice count values, two per round. The seed is fixed and the standard defines the
// generator's sequence exactly, so a failing value comes up again on the next run.
std::vector<double> RandomDoubles(int count) {
  std::mt19937_64 random(20240607);
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    // Every bit pattern, so subnormals, huge and tiny values all come up; and
    // values of the game's own sizes.
    values.push_back(std::bit_cast<double>(random()));
    // The remainder, 0 to 99999999, is read as hundredths: 12345 becomes 123.45, and the largest
    // result is 999999.99.
    values.push_back(static_cast<double>(random() % 100000000) / 100.0);
  }
  return values;
}

std::vector<float> RandomFloats(int count) {
  std::mt19937 random(20240607);
  std::vector<float> values;
  // The generator's result type may be wider than 32 bits, and bit_cast accepts only types of
  // equal size, hence the cast to uint32_t first.
  for (int i = 0; i < count; ++i)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  return values;
}

// Equal values, NaNs by their sign.
bool SameValue(double a, double b) {
  // A NaN is unequal even to itself, so it needs its own branch. Its payload bits are ignored.
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  // Comparing bits keeps 0.0 and -0.0 apart, which == would call equal.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void ExpectSameTexts(double v) {
  EXPECT_EQ(platform::portable::ShortestText(v), platform::ShortestText(v)) << v;
  EXPECT_EQ(platform::portable::ShortestFixedText(v), platform::ShortestFixedText(v)) << v;
  // Rounding first means only whole numbers are formatted without decimals: 9.5 goes in as 10, so
  // the way a formatter breaks ties plays no part here.
  EXPECT_EQ(platform::portable::FixedText(std::round(v), 0), platform::FixedText(std::round(v), 0));
  // Here the formatter has to round by itself, as when 2.0 / 3 is cut to two decimals.
  EXPECT_EQ(platform::portable::FixedText(v, 2), platform::FixedText(v, 2)) << v;
}

void ExpectSameReading(const std::string& text) {
  // Both results start from the same odd value, so a reader that writes its output on a failure
  // where the other leaves it alone shows up in the last check.
  double native = -7.5;
  double portable = -7.5;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const std::from_chars_result n = platform::ReadDouble(first, last, native);
  const std::from_chars_result p = platform::portable::ReadDouble(first, last, portable);
  // The pointers are compared as offsets, that is, by how many characters were taken: "12abc"
  // should stop both readers after 2.
  EXPECT_EQ(p.ptr - first, n.ptr - first) << "'" << text << "'";
  EXPECT_EQ(p.ec, n.ec) << "'" << text << "'";
  EXPECT_TRUE(SameValue(portable, native)) << "'" << text << "': " << portable << " vs " << native;
}

TEST(FloatText, HardDoublesWriteAsTheStandardLibraryWrites) {
  for (double v : kHardDoubles) ExpectSameTexts(v);
}

TEST(FloatText, HardFloatsWriteAsTheStandardLibraryWrites) {
  for (float v : kHardFloats) {
    EXPECT_EQ(platform::portable::ShortestText(v), platform::ShortestText(v)) << v;
    // Apart from -0.0 the table holds nothing negative, so the sign is covered by negating each
    // entry.
    EXPECT_EQ(platform::portable::ShortestText(-v), platform::ShortestText(-v)) << v;
  }
}

TEST(FloatText, RandomValuesWriteAsTheStandardLibraryWrites) {
  for (double v : RandomDoubles(10000)) ExpectSameTexts(v);
  for (float v : RandomFloats(20000)) {
    EXPECT_EQ(platform::portable::ShortestText(v), platform::ShortestText(v)) << v;
  }
}

TEST(FloatText, TextsReadAsTheStandardLibraryReads) {
  // strtod by itself takes more than from_chars does: a leading "+" or space, and hexadecimal such
  // as "0x1p3", where from_chars stops after the "0". The pairs of long numbers straddle rounding
  // borders: 2.4703282292062327e-324 is just under half the smallest subnormal and its neighbour
  // just over, while 1.7976931348623158e308 still rounds to the largest double and
  // 1.7976931348623159e308 overflows.
  for (const char* text : {"0",
                           "-0",
                           "1",
                           "1.5",
                           ".5",
                           "5.",
                           ".",
                           "-",
                           "+1",
                           " 1",
                           "1e5",
                           "1E-5",
                           "1e",
                           "1e+",
                           "1e-x",
                           "1.5e3.2",
                           "12abc",
                           "1,000",
                           "0x1p3",
                           "inf",
                           "-INF",
                           "infinity",
                           "infin",
                           "nan",
                           "-nan",
                           "nan(123)",
                           "nan(",
                           "NaN()",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "4e-320",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "179769313486231580793728971405303",
                           "0.000000000000000000000000000000000000001",
                           "123456789012345678901234567890",
                           "1.7976931348623158e308",
                           "1.7976931348623159e308",
                           "",
                           "e5",
                           "-.e1",
                           "00012.50"}) {
    ExpectSameReading(text);
  }
}

TEST(FloatText, WrittenTextsReadBackAsTheStandardLibraryReads) {
  // The readers are held against each other, not against v, so texts that drop digits or name a
  // NaN need no special case.
  for (double v : RandomDoubles(5000)) {
    ExpectSameReading(platform::ShortestText(v));
    ExpectSameReading(platform::ShortestFixedText(v));
  }
}

}  // namespace
