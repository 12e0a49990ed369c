// A recorded script played in the window in real time (--replay).
//
// The commands are those of the headless mode and are carried out as it
// carries them out, poll by poll: at most one wait ends at a poll, and the
// commands that take no time after it go in at that same poll. Only the
// time differs: it is the real clock's, held back at the end of each wait so
// that every input reaches the program at the very moment of the game at
// which the headless replay gives it. A `shot` or `text` writes nothing in
// the window. When the script has ended the player takes over.
#pragma once

#include <cstdint>
#include <optional>

#include "host/common/script.h"
#include "host/common/script_steps.h"
#include "pc/machine.h"

namespace host {

class ReplayFeeder {
 public:
  explicit ReplayFeeder(ScriptReader& script) : script_(script) {}

  // The emulated time (timer clocks since the start) the machine may be
  // moved on to at this poll: the end of the current wait, or none when
  // nothing holds it back.
  std::optional<uint64_t> HoldAt() const;

  // Carries out, at a poll, what is due; the machine's time has been moved
  // on already. True when a command was finished: the program has news and
  // the poll must not sleep.
  bool Feed(pc::Machine& machine, pc::PollKind kind);

  // When the host should wake for the replay if the program only waits:
  // the end of the current wait or settle, in emulated time; none when the
  // script has ended.
  std::optional<uint64_t> WakeAt() const { return Ended() ? std::nullopt : HoldAt(); }

  bool Ended() const { return ended_; }

 private:
  // Carries out the current command as far as it goes; true when finished.
  bool Step(pc::Machine& machine, pc::PollKind kind);

  ScriptReader& script_;
  std::optional<ScriptCommand> current_;
  bool started_ = false;
  bool ended_ = false;
  uint64_t deadline_ = 0;
  WaitLengths waits_;
  uint64_t lastChange_ = 0;
  uint64_t lastGeneration_ = 0;
  int clickStage_ = 0;
};

}  // namespace host
