// The emulated clock kept in step with a real one, for the hosts that follow
// the real clock (the window and the page).
//
// The page moves the machine on at every poll to the real time elapsed since
// it started, converted to timer clocks from the total (never added up poll
// by poll), so no rounding ever accumulates and the tick count keeps pace
// with the wall clock for hours. The window, whose games are recorded, steps
// its time by the replayable rules below, which keep it as close.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/bios_clock.h"
#include "pc/machine.h"

namespace host {

// Timer clocks in a real duration, rounded down; none in a negative one.
uint64_t PitClocksIn(std::chrono::nanoseconds duration);

// The real duration of a number of timer clocks, rounded up.
std::chrono::nanoseconds DurationOf(uint64_t pitClocks);

// Moves the machine on to `sinceStart` of real time since its start; time
// never runs backwards.
void FollowRealTime(pc::Machine& machine, std::chrono::nanoseconds sinceStart);

// The real time since the start at which the machine's next tick is due.
std::chrono::nanoseconds NextTickDue(const pc::Machine& machine);

// Replayable time. A window's recording replays headless to the same end
// only if each input reaches the program at the same point of its run as it
// did in the window. The headless host lets time pass poll by poll (a clock
// poll to the next tick, any other busy input poll by a millisecond, an idle
// one straight to the next input) and gives a scripted input at the first
// poll that reaches its time. So a host that records steps the machine's
// time by the same rules, the real clock only bounding its sleeps, and hands
// over events only at a poll that has just reached a whole millisecond
// (which the recording's waits name exactly):
//  - a clock poll moves on to the tick, or, with events waiting, to the next
//    whole millisecond when that comes first, and hands them over there;
//  - a busy input poll moves on a millisecond, or to the next whole one with
//    the events;
//  - an idle poll catches up with the real clock, and with events goes on
//    to the next whole millisecond.
// The machine may run a few milliseconds ahead of the real clock through a
// busy spell, or behind it after the host was held up (its flips then play
// tick after tick until it has caught up); the next sleep evens it out.
struct TimeStep {
  uint64_t elapsed_pit = 0;  // the machine's time after the poll
  bool deliver = false;      // hand the waiting events over at this poll
  bool operator==(const TimeStep&) const = default;
};
TimeStep StepAtPoll(pc::PollKind kind, bool idle, uint64_t elapsed_pit, uint64_t untilNextTick_pit,
                    uint64_t real_pit, bool eventsWaiting);

// The first time after `elapsed_pit` that is a whole number of milliseconds
// of waits since the start, as the headless host counts them: M * 1193182 /
// 1000 timer clocks, rounded down, for the least such M.
uint64_t NextWholeMillisecond(uint64_t elapsed_pit);

// The host's local time of day, in hundredths of a second since midnight.
uint32_t LocalTimeOfDay_cs();

}  // namespace host
