// How a host that records steps the machine's time at a poll: the headless
// host's rules, the real clock only bounding its sleeps, events handed over
// only on a whole millisecond (host/common/real_time.h).
#include <gtest/gtest.h>

#include "host/common/real_time.h"

namespace {

using host::StepAtPoll;
using host::TimeStep;
using pc::PollKind;

TEST(TimeStep, WholeMillisecondsAsTheHeadlessWaitsCountThem) {
  // 1 ms is 1193.182 timer clocks, 2 ms 2386.364, 7 ms 8352.274.
  const std::pair<uint64_t, uint64_t> cases[] = {{0, 1193},    {1192, 1193}, {1193, 2386},
                                                 {2385, 2386}, {8351, 8352}, {8352, 9545}};
  for (const auto& [after, next] : cases) {
    EXPECT_EQ(host::NextWholeMillisecond(after), next) << after;
  }
}

TEST(TimeStep, FollowsTheHeadlessRules) {
  struct Case {
    const char* name;
    PollKind kind;
    bool idle;
    uint64_t real;  // the machine is at 10000, its next tick 50000 on
    bool eventsWaiting;
    TimeStep step;
  };
  const Case cases[] = {
      {"clock, woken before the tick", PollKind::kClock, false, 30000, false, {10000, false}},
      {"clock, the tick due", PollKind::kClock, false, 60000, false, {60000, false}},
      {"clock, woken late: no further than the tick",
       PollKind::kClock,
       false,
       90000,
       false,
       {60000, false}},
      {"clock, events: at the next millisecond",
       PollKind::kClock,
       false,
       30000,
       true,
       {10738, true}},
      {"busy input: a millisecond", PollKind::kInput, false, 10000, false, {11193, false}},
      {"busy input, events: at the next millisecond",
       PollKind::kInput,
       false,
       10000,
       true,
       {10738, true}},
      {"idle: catches up with the real clock",
       PollKind::kInput,
       true,
       40000,
       false,
       {40000, false}},
      {"idle, events: the millisecond after the real clock",
       PollKind::kInput,
       true,
       40000,
       true,
       {40568, true}},
      {"idle, events, the machine ahead: after the machine",
       PollKind::kInput,
       true,
       5000,
       true,
       {10738, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StepAtPoll(c.kind, c.idle, 10000, 50000, c.real, c.eventsWaiting), c.step);
  }
  // Events wait when the tick comes before the next whole millisecond.
  EXPECT_EQ(StepAtPoll(PollKind::kClock, false, 10000, 300, 20000, true), (TimeStep{10300, false}));
}

}  // namespace
