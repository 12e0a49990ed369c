// The window's frame times across a new machine and the help: the first
// frame of a new machine is due at once, however long the window has run
// and whatever came before, and the refresh pacing still holds within a run.
#include "host/common/window_times.h"

#include <gtest/gtest.h>

#include "host/common/poll_policy.h"

namespace host {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using Clock = WindowTimes::SteadyClock;

constexpr nanoseconds kRefresh = milliseconds(16);

FramePacing PendingFrame(const WindowTimes& times, bool answerPending) {
  FramePacing pacing;
  pacing.pending = true;
  pacing.answerPending = answerPending;
  pacing.lastShown = times.LastShown();
  pacing.interval = kRefresh;
  return pacing;
}

struct Session {
  const char* what;
  nanoseconds ranFor;       // how long the window ran before the new machine
  nanoseconds helpFor;      // how long the help stood open in that run
  bool pressBeforeRestart;  // a press was waiting for its answer
};

TEST(WindowTimes, NewMachineShowsItsFirstFrameAtOnce) {
  const Session sessions[] = {
      {"a few seconds", seconds(5), {}, false},
      {"an hour", hours(1), {}, false},
      {"a day", hours(24), {}, false},
      {"after a click", seconds(27), {}, true},
      {"after the help", seconds(90), seconds(40), false},
      {"after the help and a press", seconds(35), seconds(20), true},
  };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.what);
    const Clock::time_point t0 = Clock::now();
    WindowTimes times;
    times.Start(t0);
    times.Shown(t0 + milliseconds(3));
    if (session.helpFor != nanoseconds{}) {
      times.Pause(session.helpFor);
    }
    const Clock::time_point end = t0 + session.ranFor;
    times.Shown(end - milliseconds(1));
    if (session.pressBeforeRestart) times.Pressed(end);

    // The key that starts a new machine, handled a moment later.
    const Clock::time_point restart = end + milliseconds(2);
    times.Start(restart);
    const nanoseconds now = times.SinceStart(restart + milliseconds(1));
    // Due within a refresh of the last frame of the run before, at most.
    for (const bool answer : {false, true}) {
      const FramePacing pacing = PendingFrame(times, answer);
      EXPECT_TRUE(ShowFrameNow(pacing, now + kRefresh)) << "answer " << answer;
      // An idle poll at the game's first prompt sleeps no longer.
      const PollPlan plan = PlanPoll(pc::PollKind::kInput, true, now + seconds(1), pacing);
      ASSERT_TRUE(plan.wakeAt.has_value());
      EXPECT_LE(*plan.wakeAt, now + kRefresh);
    }
  }
}

TEST(WindowTimes, RefreshPacingHoldsWithinARun) {
  const Clock::time_point t0 = Clock::now() + hours(3);
  WindowTimes times;
  times.Start(t0);
  times.Shown(t0 + seconds(10));
  const FramePacing pacing = PendingFrame(times, false);
  EXPECT_FALSE(ShowFrameNow(pacing, times.SinceStart(t0 + seconds(10) + milliseconds(5))));
  EXPECT_TRUE(ShowFrameNow(pacing, times.SinceStart(t0 + seconds(10) + kRefresh)));
  // A press is answered without waiting for the refresh.
  EXPECT_TRUE(ShowFrameNow(PendingFrame(times, true),
                           times.SinceStart(t0 + seconds(10) + milliseconds(5))));
}

TEST(WindowTimes, HelpStopsTheMachinesClockButNotTheFrames) {
  const Clock::time_point t0 = Clock::now();
  WindowTimes times;
  times.Start(t0);
  times.Shown(t0 + seconds(2));
  times.Pressed(t0 + seconds(2));
  // The help stands for a minute; then the run goes on.
  times.Pause(seconds(60));
  const Clock::time_point back = t0 + seconds(62);
  EXPECT_EQ(times.SinceStart(back), seconds(2));
  EXPECT_LE(*times.LastShown(), times.SinceStart(back));
  EXPECT_LE(times.PressedAt(), times.SinceStart(back));
  EXPECT_TRUE(ShowFrameNow(PendingFrame(times, false), times.SinceStart(back)));
}

}  // namespace
}  // namespace host
