// When a host that follows the real clock sleeps at a poll, and when it
// shows a frame: a pure function of the poll and the host's state.
//
// Sleeping. The program polls in tight loops, as on a real PC; the
// host turns those loops into sleeps, never into spinning:
//  - an idle input poll (the program is only waiting for the player) sleeps
//    until the next input event;
//  - a poll of the clock (the flip animation's wait) sleeps until the next
//    tick is due, waking early for an event;
//  - any other input poll only takes the events already queued.
// So a host costs nothing while the player thinks: no timer runs. The window
// and the page both sleep so.
//
// Frames (the window). A frame is shown when the screen has changed (or the
// window needs repainting), at most once a refresh of the display, and at
// once when the last one is older than that; a sleep ends in time for a
// pending frame. The first frame after a key or button press is never held
// back: a click reaches the screen at the first poll after the program has
// drawn its answer, even when the pointer moved on the screen a moment before
// it. Presentation is never paced by vsync, which some renderers ignore.
//
// Times are real durations since the machine started.
#pragma once

#include <chrono>
#include <optional>

#include "pc/machine.h"

namespace host {

enum class PollWait {
  kNone,              // take the events already queued
  kUntilEvent,        // sleep until an input event comes
  kUntilTickOrEvent,  // sleep until the next tick is due, or an event comes
};

PollWait WaitAt(pc::PollKind kind, bool idle);

// What the host knows of the frames it shows.
struct FramePacing {
  // The screen has changed since the last frame shown, or the window needs
  // repainting.
  bool pending = false;
  // A press has come and no frame since has shown anything drawn after it:
  // until one has, frames are shown unpaced.
  bool answerPending = false;
  // When the last frame was shown; none before the first.
  std::optional<std::chrono::nanoseconds> lastShown;
  // One refresh of the display.
  std::chrono::nanoseconds interval{};
};

// The moment the pending frame may be shown.
std::chrono::nanoseconds FrameDue(const FramePacing& frames);

struct PollPlan {
  PollWait wait = PollWait::kNone;
  // With a wait: the moment it ends if no event comes first; none, only an
  // event ends it.
  std::optional<std::chrono::nanoseconds> wakeAt;

  bool operator==(const PollPlan&) const = default;
};

// The sleep of one poll; `tickDue` is when the next tick is due.
PollPlan PlanPoll(pc::PollKind kind, bool idle, std::chrono::nanoseconds tickDue,
                  const FramePacing& frames);

// Whether the pending frame is shown at `now`, after the poll's events.
bool ShowFrameNow(const FramePacing& frames, std::chrono::nanoseconds now);

}  // namespace host
