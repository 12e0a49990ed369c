// The window's moments: the start the machine's emulated clock counts from,
// the last frame shown and the press that awaits its answer.
//
// The frames' moments are points of the steady clock, never times since a
// start: the start moves (a new machine starts from nothing; the help stops
// the clock and moves it on by the time it was up) and what the window has
// shown does not move with it. Read against the start they may lie before
// it, which paces nothing: a new machine's first frame is due at once,
// however long the window has run.
#pragma once

#include <chrono>
#include <optional>

namespace host {

class WindowTimes {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // A machine starts at `now`: its clock counts from there.
  void Start(SteadyClock::time_point now);
  // The machine's clock stood still for `stood`: it counts that much less.
  void Pause(SteadyClock::duration stood);
  // The machine's real time at `now`.
  std::chrono::nanoseconds SinceStart(SteadyClock::time_point now) const;

  void Shown(SteadyClock::time_point now);
  void Pressed(SteadyClock::time_point now);
  // When the last frame was shown, and when the press came, counted as
  // SinceStart counts: none before the first frame.
  std::optional<std::chrono::nanoseconds> LastShown() const;
  std::chrono::nanoseconds PressedAt() const;

 private:
  SteadyClock::time_point start_{};
  std::optional<SteadyClock::time_point> lastShown_;
  SteadyClock::time_point pressed_{};
};

}  // namespace host
