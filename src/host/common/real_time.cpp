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
