/*
 * Carries out script commands against the machine's emulated clock, one poll at a time. Run
 * fetches a command and repeats Step until one is unfinished or the source is empty; current_ and
 * started_ carry the unfinished one over to the next poll. StartPoll then gets from HoldAt how far
 * time may move.
 */
#include "host/common/script_player.h"

#include <algorithm>

namespace host {

std::optional<uint64_t> ScriptPlayer::StartPoll(pc::Machine& machine, pc::PollKind kind,
                                                bool idle) {
  Run(machine, idle, true);
  if (ended_) return std::nullopt;
  return HoldAt(machine, kind);
}

void ScriptPlayer::EndPoll(pc::Machine& machine, bool idle) { Run(machine, idle, false); }

void ScriptPlayer::Run(pc::Machine& machine, bool idle, bool beforeTime) {
  while (!ended_) {
    if (!current_) {
      current_ = next_();
      // Makes the next command take its own start time instead of reusing the last one's
      // deadline_.
      started_ = false;
      if (!current_) {
        ended_ = true;
        return;
      }
    }
    if (!Step(machine, idle, beforeTime)) return;
    current_.reset();
  }
}

// Needs current_ to be set, which holds after Run returns with ended_ false.
uint64_t ScriptPlayer::HoldAt(const pc::Machine& machine, pc::PollKind kind) const {
  if (current_->kind != ScriptCommand::Kind::kSettle) return deadline_;
  const uint64_t target = kind == pc::PollKind::kClock
                              ? machine.Clock().Elapsed() + machine.Clock().PitClocksUntilNextTick()
                              : lastChange_ + kSettleQuiet_pit;
  return std::min(target, settleStart_ + kSettleLimit_pit);
}

bool ScriptPlayer::Step(pc::Machine& machine, bool idle, bool beforeTime) {
  const uint64_t now = machine.Clock().Elapsed();
  using Kind = ScriptCommand::Kind;
  const ScriptCommand& command = *current_;
  switch (command.kind) {
    case Kind::kWait:
    case Kind::kTicks:
      if (!started_) {
        deadline_ = now + waits_.Of(command);
        started_ = true;
      }
      return now >= deadline_;

    case Kind::kSettle: {
      if (!started_) {
        // The quiet span is counted from the settle's start, so a screen that was already still
        // must wait it out too.
        settleStart_ = lastChange_ = now;
        lastGeneration_ = machine.ScreenGeneration();
        started_ = true;
      }
      if (machine.ScreenGeneration() != lastGeneration_) {
        lastGeneration_ = machine.ScreenGeneration();
        lastChange_ = now;
      }
      if (idle && now - lastChange_ >= kSettleQuiet_pit) return true;
      // The limit is judged before time moves, so that a settle reached at
      // the poll that comes to it still counts.
      if (beforeTime && now - settleStart_ >= kSettleLimit_pit) {
        throw ScriptError(command.line, "settle: the program did not settle within 600 s");
      }
      return false;
    }

    case Kind::kKey:
    case Kind::kMove:
    case Kind::kPress:
    case Kind::kRelease:
      return ApplyInput(machine, command);

    case Kind::kClick:
      if (!started_) {
        PressForClick(machine, command);
        // The button stays down for one tick: pressed at time t, it is released at the first step
        // at or after t + kPitClocksPerTick.
        deadline_ = now + pc::kPitClocksPerTick;
        started_ = true;
      }
      if (now < deadline_) return false;
      ReleaseForClick(machine, command);
      return true;

    case Kind::kShot:
    case Kind::kText:
      if (output_) output_(command, machine);
      return true;
  }
  return true;
}

}  // namespace host
