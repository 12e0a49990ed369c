// What a script's commands do to the machine, shared by the headless run and
// the window's replay of a recording, so that a script plays alike in both.
#pragma once

#include <cstdint>

#include "host/common/script.h"
#include "pc/bios_clock.h"
#include "pc/machine.h"

namespace host {

// A settle needs the screen unchanged for this long.
constexpr uint64_t kSettleQuiet_pit = 2 * pc::kPitClocksPerTick;

// The lengths of a script's waits in timer clocks. The thousandths of a
// timer clock that one wait rounds away are carried to the next, so that
// waits add up exactly: a recording's waits land on the very times at which
// the window took its input.
class WaitLengths {
 public:
  // For a `wait` or `ticks` command.
  uint64_t Of(const ScriptCommand& command);

 private:
  uint64_t carry_thousandths_ = 0;
};

// Carries out `key`, `move`, `press` or `release`, which take no time; false
// for any other command.
bool ApplyInput(pc::Machine& machine, const ScriptCommand& command);

// The two halves of a `click`, one tick apart.
void PressForClick(pc::Machine& machine, const ScriptCommand& command);
void ReleaseForClick(pc::Machine& machine, const ScriptCommand& command);

}  // namespace host
