// Running the game once, the same under every host: the machine the options
// ask for, the game on it, a fault of the game's logic caught, and the exit
// status with the last screen.
//
// A host ends a run early by throwing from its pc::Host::OnPoll (the window
// closed, the script ended): that passes through PlayGame, and the host
// catches it around the call.
#pragma once

#include <cstdint>
#include <string>

#include "host/common/options.h"
#include "pc/machine.h"

namespace game {
class Game;
}

namespace host {

// The machine the options ask for, starting at clock_cs.
pc::MachineOptions MachineOptionsFor(const Options& options, uint32_t clock_cs);

struct GameEnd {
  // The program's own status, or kExitInternalFault.
  int status = 0;
  // With kExitInternalFault: "internal fault: " and what went wrong.
  std::string fault;
};

// Plays the game on the machine, through the machine's host, to its end.
GameEnd PlayGame(pc::Machine& machine);
// The same with a game the caller made on its machine, for a host that reads
// the game's view while it runs.
GameEnd PlayGame(game::Game& game);

// The exit status of a run that ended so: a fault goes to standard error,
// otherwise the last screen, when it is text, to standard output.
int ReportEnd(const pc::Machine& machine, const GameEnd& end);

}  // namespace host
