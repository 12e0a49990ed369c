// The page's address may name the time of day to start at, so that a link
// shares a board.
#include "host/web/web_clock.h"

#include "host/common/options.h"

namespace host::web {

namespace {

constexpr std::string_view kClockKey = "clock=";

}  // namespace

FragmentClock ClockFromFragment(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  // The fragment may hold other entries separated by '&'.
  while (!fragment.empty()) {
    const size_t end = fragment.find('&');
    const std::string_view entry = fragment.substr(0, end);
    if (entry.substr(0, kClockKey.size()) == kClockKey) {
      return {true, ParseClock(entry.substr(kClockKey.size()))};
    }
    if (end == std::string_view::npos) break;
    fragment.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace host::web
