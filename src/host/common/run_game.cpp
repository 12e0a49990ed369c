/*
 * Turns the options into a machine, runs a game on it and reduces the outcome to an exit status.
 * PlayGame catches game::GameFault alone, so other exceptions pass through to the caller.
 */
#include "host/common/run_game.h"

#include <iostream>

#include "game/game.h"
#include "host/common/exit_status.h"
#include "host/common/last_screen.h"

namespace host {

pc::MachineOptions MachineOptionsFor(const Options& options, uint32_t clock_cs) {
  pc::MachineOptions machineOptions;
  machineOptions.hasGraphicsMode = !options.noGraphics;
  machineOptions.mouseInstalled = !options.noMouse;
  machineOptions.timeOfDay_cs = clock_cs;
  return machineOptions;
}

GameEnd PlayGame(pc::Machine& machine) {
  game::Game game(machine);
  return PlayGame(game);
}

GameEnd PlayGame(game::Game& game) {
  try {
    return {game.Main(), {}};
  } catch (const game::GameFault& fault) {
    return {kExitInternalFault, std::string("internal fault: ") + fault.what()};
  }
}

// The fault text, not the status value, picks the branch, so a faulted run writes no last screen.
int ReportEnd(const pc::Machine& machine, const GameEnd& end) {
  if (!end.fault.empty()) {
    std::cerr << "tessaro: " << end.fault << "\n";
    return end.status;
  }
  return WriteLastScreen(machine, end.status);
}

}  // namespace host
