/*
 * Plays script commands into the machine, poll by poll. Feed fetches a command and calls Step
 * until one is unfinished, which stays in current_ for the next poll. Step records deadlines and
 * screen changes in emulated time, and HoldAt reads them back as the moment to stop at.
 */
#include "host/common/replay_feeder.h"

namespace host {

std::optional<uint64_t> ReplayFeeder::HoldAt() const {
  // Until Step has started the command, deadline_ and lastChange_ may still be an earlier
  // command's.
  if (!current_ || !started_) return std::nullopt;
  using Kind = ScriptCommand::Kind;
  switch (current_->kind) {
    case Kind::kWait:
    case Kind::kTicks:
    case Kind::kClick:
      return deadline_;
    case Kind::kSettle:
      return lastChange_ + kSettleQuiet_pit;
    default:
      return std::nullopt;
  }
}

bool ReplayFeeder::Feed(pc::Machine& machine, pc::PollKind kind) {
  bool finished = false;
  while (!ended_) {
    if (!current_) {
      current_ = script_.Next();
      started_ = false;
      clickStage_ = 0;
      if (!current_) {
        ended_ = true;
        break;
      }
    }
    // Commands that finish at once run on in this same poll, all seeing the same clock.
    if (!Step(machine, kind)) break;
    current_.reset();
    finished = true;
  }
  return finished;
}

bool ReplayFeeder::Step(pc::Machine& machine, pc::PollKind kind) {
  const uint64_t now = machine.Clock().Elapsed();
  using Kind = ScriptCommand::Kind;
  const ScriptCommand& command = *current_;
  switch (command.kind) {
    case Kind::kWait:
    case Kind::kTicks:
      if (!started_) {
        deadline_ = now + waits_.Of(command);
        started_ = true;
        // A wait never ends at the poll it starts at, as time must pass.
        return now >= deadline_ && command.amount == 0;
      }
      return now >= deadline_;

    case Kind::kSettle:
      if (!started_) {
        lastChange_ = now;
        lastGeneration_ = machine.ScreenGeneration();
        started_ = true;
      }
      // Each change seen starts the quiet time again, which moves HoldAt later too.
      if (machine.ScreenGeneration() != lastGeneration_) {
        lastGeneration_ = machine.ScreenGeneration();
        lastChange_ = now;
      }
      // Quiet alone is not enough: a clock poll never ends a settle.
      return kind == pc::PollKind::kInput && now - lastChange_ >= kSettleQuiet_pit;

    case Kind::kKey:
    case Kind::kMove:
    case Kind::kPress:
    case Kind::kRelease:
      return ApplyInput(machine, command);

    case Kind::kClick:
      if (clickStage_ == 0) {
        PressForClick(machine, command);
        // The button stays down for at least one tick, and the release waits for the first poll at
        // or after it.
        deadline_ = now + pc::kPitClocksPerTick;
        started_ = true;
        clickStage_ = 1;
        return false;
      }
      if (now < deadline_) return false;
      ReleaseForClick(machine, command);
      return true;

    case Kind::kShot:
    case Kind::kText:
      return true;
  }
  return true;
}

}  // namespace host
