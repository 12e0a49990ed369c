// The time of day a page starts the machine at, as the page address gives
// it: "#clock=HH:MM:SS.CC" in the same form as the command line's --clock
// (host::ParseClock), so that a link shares a board.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host::web {

// The clock named by an address fragment such as "#clock=12:00:00.00"; none
// when the fragment names no clock, an error when it names a malformed one.
struct FragmentClock {
  bool named = false;
  std::optional<uint32_t> clock_cs;
};
FragmentClock ClockFromFragment(std::string_view fragment);

}  // namespace host::web
