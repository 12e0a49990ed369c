/*
 * Checks when a poll sleeps, when a frame is shown, and how real time becomes timer clocks.
 * PlanPoll gives the kind of sleep and its end; ShowFrameNow decides, after the poll's events,
 * whether the pending frame goes out. Both read the same FramePacing, so each row of the table
 * tests them on one state. The later tests drive a machine with FollowRealTime and hold
 * PitClocksIn and DurationOf against each other. Times are counted from one common start, not from
 * the current poll.
 */
#include "host/common/poll_policy.h"

#include <gtest/gtest.h>

#include "host/common/real_time.h"

namespace {

using host::FramePacing;
using host::PollPlan;
using host::PollWait;
using pc::PollKind;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds kRefresh = milliseconds(16);

// The order of the arguments differs from that of FramePacing's fields, so that the rarely set
// answerPending can come last with a default.
FramePacing Frames(bool pending, std::optional<nanoseconds> lastShown, bool answerPending = false) {
  return {pending, answerPending, lastShown, kRefresh};
}

TEST(PollPolicy, SleepsAndShowsFramesAsTheHostsStateSays) {
  struct Case {
    const char* name;
    PollKind kind;
    bool idle;
    FramePacing frames;
    PollPlan plan;    // with a tick due at 100 ms
    bool showAt50ms;  // after the poll's events, at 50 ms
  };
  const nanoseconds tick = milliseconds(100);
  // A pending frame may be shown one refresh after the last: shown at 40 ms, it is due at 40 + 16
  // = 56, so not yet at 50. Shown at 34 it is due at exactly 50, which counts as due. A clock poll
  // wakes at the earlier of frame and tick: 95 + 16 = 111 loses to the tick at 100. A pending
  // answer skips the refresh, so its wake time is the last showing itself, 45 rather than 61.
  const Case cases[] = {
      {"idle poll, nothing to show: sleep until an event",
       PollKind::kInput,
       true,
       Frames(false, milliseconds(40)),
       {PollWait::kUntilEvent, std::nullopt},
       false},
      {"idle poll, a frame pending: wake when it may be shown",
       PollKind::kInput,
       true,
       Frames(true, milliseconds(40)),
       {PollWait::kUntilEvent, milliseconds(56)},
       false},
      {"idle poll, a frame pending since long ago",
       PollKind::kInput,
       true,
       Frames(true, milliseconds(10)),
       {PollWait::kUntilEvent, milliseconds(26)},
       true},
      {"busy input poll: no sleep",
       PollKind::kInput,
       false,
       Frames(false, milliseconds(40)),
       {PollWait::kNone, std::nullopt},
       false},
      {"busy input poll, a frame due: no sleep, shown",
       PollKind::kInput,
       false,
       Frames(true, milliseconds(20)),
       {PollWait::kNone, std::nullopt},
       true},
      {"clock poll: sleep until the tick",
       PollKind::kClock,
       false,
       Frames(false, milliseconds(40)),
       {PollWait::kUntilTickOrEvent, tick},
       false},
      {"clock poll, a frame due before the tick",
       PollKind::kClock,
       false,
       Frames(true, milliseconds(40)),
       {PollWait::kUntilTickOrEvent, milliseconds(56)},
       false},
      {"clock poll, the tick due before the frame",
       PollKind::kClock,
       false,
       Frames(true, milliseconds(95)),
       {PollWait::kUntilTickOrEvent, tick},
       false},
      {"right after a press: the answer is never held back",
       PollKind::kInput,
       false,
       Frames(true, milliseconds(45), true),
       {PollWait::kNone, std::nullopt},
       true},
      {"right after a press, clock poll: wake at once",
       PollKind::kClock,
       false,
       Frames(true, milliseconds(45), true),
       {PollWait::kUntilTickOrEvent, milliseconds(45)},
       true},
      {"the first frame: shown at once",
       PollKind::kInput,
       true,
       Frames(true, std::nullopt),
       {PollWait::kUntilEvent, nanoseconds(0)},
       true},
      {"a repaint at the refresh exactly",
       PollKind::kInput,
       false,
       Frames(true, milliseconds(34)),
       {PollWait::kNone, std::nullopt},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // PlanPoll is not told the current time, so the wake time it returns may already have passed,
    // as 26 ms has by 50 ms.
    EXPECT_EQ(host::PlanPoll(c.kind, c.idle, tick, c.frames), c.plan);
    EXPECT_EQ(host::ShowFrameNow(c.frames, milliseconds(50)), c.showAt50ms);
  }
}

TEST(RealTime, TheMachineFollowsTheTotalWithoutDrift) {
  pc::Machine machine;
  // A millisecond at a time for ten minutes: a rounding added up poll by
  // poll would lose up to one timer clock each step.
  const auto ten_minutes = std::chrono::minutes(10);
  // FollowRealTime takes the total time since the start, not the step since the last call. A
  // millisecond is about 1193.18 timer clocks, so rounding each step down would lose some 0.18
  // clocks 600,000 times over.
  for (nanoseconds now{}; now <= ten_minutes; now += milliseconds(1)) {
    host::FollowRealTime(machine, now);
  }
  EXPECT_EQ(machine.Clock().Elapsed(), 600 * pc::kPitClocksPerSecond);
  // Time never runs backwards.
  host::FollowRealTime(machine, milliseconds(5));
  // A total behind the machine's own time leaves the clock where it is.
  EXPECT_EQ(machine.Clock().Elapsed(), 600 * pc::kPitClocksPerSecond);
}

TEST(RealTime, ConversionsRoundTowardsTheSafeSide) {
  // The result is unsigned, so a negative duration has to become 0 rather than wrap to a huge
  // count.
  EXPECT_EQ(host::PitClocksIn(nanoseconds(-5)), 0u);
  EXPECT_EQ(host::PitClocksIn(std::chrono::seconds(3)), 3 * pc::kPitClocksPerSecond);
  // One timer clock is 838.095... ns.
  EXPECT_EQ(host::PitClocksIn(nanoseconds(838)), 0u);
  EXPECT_EQ(host::PitClocksIn(nanoseconds(839)), 1u);
  // DurationOf rounds up where PitClocksIn rounds down: after 838 ns the first clock is not yet
  // complete, after 839 ns it is.
  EXPECT_EQ(host::DurationOf(1), nanoseconds(839));
  EXPECT_EQ(host::DurationOf(pc::kPitClocksPerSecond), std::chrono::seconds(1));
  // The opposite roundings make the way there and back exact. Were DurationOf to round down, one
  // clock would become 838 ns and come back as 0, and a sleep of that length would end before its
  // tick.
  for (const uint64_t clocks : {uint64_t{1}, uint64_t{65536}, uint64_t{1193181}}) {
    SCOPED_TRACE(clocks);
    EXPECT_EQ(host::PitClocksIn(host::DurationOf(clocks)), clocks);
  }
}

}  // namespace
