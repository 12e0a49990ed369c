// Playing a script on a machine, poll by poll: the one meaning of every
// command, for the headless run and for the window's --replay alike.
//
// The host says how time passes; the player says what is due and how far
// time may go. At each poll the host calls StartPoll, moves the machine's
// time on by its own pacing but never past the time StartPoll gave, then
// calls EndPoll:
//  - StartPoll carries out everything that is due at the present time
//    (commands that take no time, and a wait, click or settle that has
//    already ended) and stops at the first command that needs time to
//    pass; the time it gives is where that command ends: the end of a wait,
//    the release of a click, and for a settle the next tick at a poll of
//    the clock (such a poll is never a settled moment), else the end of two
//    quiet ticks, never past the settle's limit;
//  - EndPoll finishes that command if the time moved has ended it, and
//    carries on at the same time with the ones after it; time moves once a
//    poll, so a command begun there waits for the next poll to end.
// A settle ends at a poll the machine calls idle once the screen has not
// changed for two whole ticks: keys still waiting in the buffer are work the
// program has yet to do, though they change no pixel. A settle that has not
// ended within 600 s of emulated time is a script error.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/common/script.h"
#include "host/common/script_steps.h"
#include "pc/machine.h"

namespace host {

// How long a settle may take before it is a script error.
constexpr uint64_t kSettleLimit_pit = 600 * pc::kPitClocksPerSecond;

class ScriptPlayer {
 public:
  // The script's commands in order, nothing once it has ended.
  using Source = std::function<std::optional<ScriptCommand>()>;
  // What a `shot` or `text` does with the screen; none writes nothing.
  using Output = std::function<void(const ScriptCommand&, const pc::Machine&)>;

  explicit ScriptPlayer(Source next, Output output = nullptr)
      : next_(std::move(next)), output_(std::move(output)) {}

  // Before time moves at a poll: the emulated time (timer clocks since the
  // start) the machine may be moved on to, or none once the script has
  // ended. Throws ScriptError for a settle past its limit, and whatever the
  // output throws.
  std::optional<uint64_t> StartPoll(pc::Machine& machine, pc::PollKind kind, bool idle);

  // After the host has moved time at the poll.
  void EndPoll(pc::Machine& machine, bool idle);

  bool Ended() const { return ended_; }

 private:
  // Runs commands until one needs more time than has passed.
  void Run(pc::Machine& machine, bool idle, bool beforeTime);
  // Carries out the current command as far as it goes; true when finished.
  bool Step(pc::Machine& machine, bool idle, bool beforeTime);
  uint64_t HoldAt(const pc::Machine& machine, pc::PollKind kind) const;

  Source next_;
  Output output_;
  std::optional<ScriptCommand> current_;
  bool started_ = false;
  bool ended_ = false;
  WaitLengths waits_;
  // The end of a wait or of a click's tick.
  uint64_t deadline_ = 0;
  uint64_t settleStart_ = 0;
  uint64_t lastChange_ = 0;
  uint64_t lastGeneration_ = 0;
};

}  // namespace host
