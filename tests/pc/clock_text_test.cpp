/*
 * Converts between "HH:MM:SS.CC" text and centiseconds since midnight in both directions, and
 * compares the zero padding of numbers with snprintf.
 */
#include "pc/clock_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

TEST(ClockText, ReadsEveryClockOfTheDayAndRefusesTheRest) {
  // The last one is ((7 * 60 + 5) * 60 + 9) * 100 + 10 = 2550910.
  const std::pair<const char*, uint32_t> good[] = {{"00:00:00.00", 0},
                                                   {"23:59:59.99", 8639999},
                                                   {"12:00:00.00", 4320000},
                                                   {"07:05:09.10", 2550910}};
  for (const auto& [text, value] : good) {
    EXPECT_EQ(pc::ParseClockText(text), value) << text;
    EXPECT_EQ(pc::FormatClockText(value), text);
  }
  for (const char* bad : {"", "12", "12:00:00.0", "12:00:00.000", "-1:00:00.00", "12:00:60.00",
                          "ab:cd:ef.gh", "7:05:09.10", " 7:05:09.10"}) {
    EXPECT_FALSE(pc::ParseClockText(bad).has_value()) << bad;
  }
  // A clock past the day is taken within it.
  EXPECT_EQ(pc::FormatClockText(8640000 + 2550910), "07:05:09.10");
}

// The clock's and the date's numbers are written as printf's "%0*d" writes
// them, which is the oracle here.
TEST(ClockText, ZeroPaddedNumbersAreWhatPrintfWrites) {
  // The width is a minimum and counts the sign: -42 in 6 gives -00042, while 12345 in 4 keeps all
  // its digits.
  for (const int64_t value :
       {0LL, 7LL, 42LL, 99LL, 100LL, 2026LL, 12345LL, -1LL, -42LL, -2026LL, 4294967295LL}) {
    for (const int width : {0, 1, 2, 4, 6}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*lld", width, static_cast<long long>(value));
      // Starting from "x" shows that the number is appended and the text before it kept.
      std::string text = "x";
      pc::AppendZeroPadded(text, value, width);
      EXPECT_EQ(text, std::string("x") + expected) << value << " in " << width;
    }
  }
}

}  // namespace
