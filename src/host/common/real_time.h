// The emulated clock kept in step with a real one, for the hosts that follow
// the real clock (the window and the page).
//
// At every poll the machine is moved on to the real time elapsed since it
// started, converted to timer clocks from the total (never added up poll by
// poll), so no rounding ever accumulates and the tick count keeps pace with
// the wall clock for hours.
#pragma once

#include <chrono>
#include <cstdint>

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

// The host's local time of day, in hundredths of a second since midnight.
uint32_t LocalTimeOfDay_cs();

}  // namespace host
