// The clock a page's address names, read from the whole fragment.
#include "host/web/web_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FragmentClock, ReadsTheWholeFragment) {
  const std::string longEntry = "moves=" + std::string(600, 'a');
  struct Case {
    std::string fragment;
    bool named;
    std::optional<uint32_t> clock_cs;
  };
  const Case cases[] = {
      {"", false, std::nullopt},
      {"#clock=08:15:30.25", true, 2973025},
      {"#moves=abc&clock=08:15:30.25", true, 2973025},
      // Past the 255 bytes that were once all the page read.
      {"#" + longEntry + "&clock=08:15:30.25", true, 2973025},
      {"#clock=08:15:30.25&" + longEntry, true, 2973025},
      {"#" + longEntry, false, std::nullopt},
      {"#clock=8:15:30.25", true, std::nullopt},
      {"#clock=25:00:00.00&" + longEntry, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment.substr(0, 40) + " (" + std::to_string(c.fragment.size()) + " bytes)");
    const host::web::FragmentClock clock = host::web::ClockFromFragment(c.fragment);
    EXPECT_EQ(clock.named, c.named);
    EXPECT_EQ(clock.clock_cs, c.clock_cs);
  }
}

}  // namespace
