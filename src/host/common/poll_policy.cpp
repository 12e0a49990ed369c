/*
 * Turns a poll's kind and the frame pacing into a sleep that ends at the earlier of the tick and
 * the pending frame.
 */
#include "host/common/poll_policy.h"

#include <algorithm>

namespace host {

using std::chrono::nanoseconds;

PollWait WaitAt(pc::PollKind kind, bool idle) {
  if (kind == pc::PollKind::kClock) return PollWait::kUntilTickOrEvent;
  return idle ? PollWait::kUntilEvent : PollWait::kNone;
}

nanoseconds FrameDue(const FramePacing& frames) {
  if (!frames.lastShown) return nanoseconds{0};
  // An answer is due at the last showing, a moment already past, so it waits for no refresh; other
  // frames keep one interval's distance.
  return frames.answerPending ? *frames.lastShown : *frames.lastShown + frames.interval;
}

PollPlan PlanPoll(pc::PollKind kind, bool idle, nanoseconds tickDue, const FramePacing& frames) {
  PollPlan plan;
  plan.wait = WaitAt(kind, idle);
  if (plan.wait == PollWait::kNone) return plan;
  if (plan.wait == PollWait::kUntilTickOrEvent) plan.wakeAt = tickDue;
  if (frames.pending) {
    const nanoseconds due = FrameDue(frames);
    plan.wakeAt = plan.wakeAt ? std::min(*plan.wakeAt, due) : due;
  }
  return plan;
}

bool ShowFrameNow(const FramePacing& frames, nanoseconds now) {
  return frames.pending && now >= FrameDue(frames);
}

}  // namespace host
