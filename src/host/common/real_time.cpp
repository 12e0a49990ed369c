/*
 * Converts between real durations and timer clocks, and works out how far time moves at a poll.
 * Clocks round down and durations round up, so a sleep to a computed due time finds it reached.
 * StepAtPoll only returns the new time as a value, while FollowRealTime advances the machine
 * itself.
 */
#include "host/common/real_time.h"

#include <algorithm>
#include <ctime>

namespace host {

namespace {

using std::chrono::nanoseconds;

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

// Computed in two parts so that nothing overflows for centuries.
uint64_t PitClocksIn(nanoseconds duration) {
  const auto ns = static_cast<uint64_t>(std::max<int64_t>(0, duration.count()));
  return ns / kNanosecondsPerSecond * pc::kPitClocksPerSecond +
         ns % kNanosecondsPerSecond * pc::kPitClocksPerSecond / kNanosecondsPerSecond;
}

nanoseconds DurationOf(uint64_t pitClocks) {
  const uint64_t whole = pitClocks / pc::kPitClocksPerSecond;
  const uint64_t part = pitClocks % pc::kPitClocksPerSecond;
  // Adding the rate less one rounds up: one clock gives 839 ns, which converts back to 1, where
  // 838 would give 0.
  return nanoseconds(whole * kNanosecondsPerSecond +
                     (part * kNanosecondsPerSecond + pc::kPitClocksPerSecond - 1) /
                         pc::kPitClocksPerSecond);
}

void FollowRealTime(pc::Machine& machine, nanoseconds sinceStart) {
  const uint64_t target = PitClocksIn(sinceStart);
  const uint64_t elapsed = machine.Clock().Elapsed();
  if (target > elapsed) machine.AdvanceTime(target - elapsed);
}

nanoseconds NextTickDue(const pc::Machine& machine) {
  return DurationOf(machine.Clock().Elapsed() + machine.Clock().PitClocksUntilNextTick());
}

uint64_t NextWholeMillisecond(uint64_t elapsed_pit) {
  constexpr uint64_t kRate = pc::kPitClocksPerSecond;
  // The first guess is rounded down and can be low, so the loop climbs: from 1193 clocks it tries
  // 0, then 1 (1193, not later), and returns 2386.
  for (uint64_t ms = elapsed_pit * 1000 / kRate;; ++ms) {
    const uint64_t at = ms * kRate / 1000;
    if (at > elapsed_pit) return at;
  }
}

TimeStep StepAtPoll(pc::PollKind kind, bool idle, uint64_t elapsed_pit, uint64_t untilNextTick_pit,
                    uint64_t real_pit, bool eventsWaiting) {
  constexpr uint64_t kBusyPoll_pit = pc::kPitClocksPerSecond / 1000;
  if (kind == pc::PollKind::kClock) {
    const uint64_t tick = elapsed_pit + untilNextTick_pit;
    if (eventsWaiting) {
      const uint64_t next = NextWholeMillisecond(elapsed_pit);
      // A whole millisecond that falls on the tick itself loses to it, and the events stay
      // waiting.
      if (next < tick) return {next, true};
      return {tick, false};
    }
    // Stops at the tick however far real time has gone on, so a late host passes one tick a poll.
    return {real_pit >= tick ? tick : elapsed_pit, false};
  }
  if (!idle) {
    return eventsWaiting ? TimeStep{NextWholeMillisecond(elapsed_pit), true}
                         : TimeStep{elapsed_pit + kBusyPoll_pit, false};
  }
  // Busy polls may have run ahead of the real clock; the larger value keeps time from going back.
  const uint64_t caughtUp = std::max(elapsed_pit, real_pit);
  return eventsWaiting ? TimeStep{NextWholeMillisecond(caughtUp), true} : TimeStep{caughtUp, false};
}

uint32_t LocalTimeOfDay_cs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // A leap second reads as the last second of its minute.
  const uint32_t second = static_cast<uint32_t>(std::min(local.tm_sec, 59));
  return ((static_cast<uint32_t>(local.tm_hour) * 60 + static_cast<uint32_t>(local.tm_min)) * 60 +
          second) *
             100 +
         static_cast<uint32_t>(ms % 1000 / 10);
}

}  // namespace host
