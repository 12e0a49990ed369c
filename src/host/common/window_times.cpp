/*
 * Keeps absolute points of the steady clock and subtracts the start only when asked.
 */
#include "host/common/window_times.h"

namespace host {

using std::chrono::nanoseconds;

void WindowTimes::Start(SteadyClock::time_point now) { start_ = now; }

// Started at 10 s and paused for 3 s, the start becomes 13 s, so 20 s reads as 7 s.
void WindowTimes::Pause(SteadyClock::duration stood) { start_ += stood; }

nanoseconds WindowTimes::SinceStart(SteadyClock::time_point now) const { return now - start_; }

void WindowTimes::Shown(SteadyClock::time_point now) { lastShown_ = now; }

void WindowTimes::Pressed(SteadyClock::time_point now) { pressed_ = now; }

std::optional<nanoseconds> WindowTimes::LastShown() const {
  if (!lastShown_) return std::nullopt;
  return *lastShown_ - start_;
}

nanoseconds WindowTimes::PressedAt() const { return pressed_ - start_; }

}  // namespace host
