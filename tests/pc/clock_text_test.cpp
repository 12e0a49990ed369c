#include "pc/clock_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ClockText, ReadsEveryClockOfTheDayAndRefusesTheRest) {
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

}  // namespace
