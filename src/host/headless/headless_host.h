// The headless host: the game on virtual time, fed by a script.
//
// The script is played by host/common/script_player.h, as the window plays
// a replay; this host only lets the time pass. Virtual time passes only
// while the program polls, and only as the script lets it:
//  - a poll of the clock (the flip animation's wait) moves time on to the
//    next tick, or to the end of the script's current wait if that is nearer;
//  - an idle poll for input (the program is only waiting for the player)
//    moves time straight on to the end of the current wait, or to the moment
//    a settle is reached;
//  - any other poll for input moves time on by one millisecond, as a busy
//    loop on the real machine would take a little time.
// Script commands that take no time (key, move, press, release, shot, text)
// run at the poll where the one before them ended, so the program sees their
// effect at that very poll. When the program needs time to pass and the
// script has nothing left, the run ends with exit status 3.
#pragma once

#include <functional>

#include "host/common/options.h"
#include "host/common/script.h"
#include "host/common/script_player.h"
#include "pc/machine.h"
#include "player/input_log.h"

namespace host {

// Ends the run: the script has ended while the program still runs.
struct ScriptEnded {};

class HeadlessHost : public pc::Host {
 public:
  explicit HeadlessHost(ScriptReader& script);
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  // Called just before virtual time moves on: what the screen shows then
  // is what the program left at that moment.
  std::function<void(const pc::Machine&)> beforeTimePasses;

 private:
  ScriptPlayer player_;
};

// The GIF that --gif writes of the script's game, played on a machine of
// these options until the game or the script ends: the window's game so
// far, from its recording.
std::string GifOfGame(ScriptReader& script, const pc::MachineOptions& machineOptions);

// The GIF of the game in play so far, from its input as the machine got it
// (player/input_log.h), played from clock_cs to `until_pit`. Throws
// ScriptError when the log makes no script.
std::string GifOfGameSoFar(const player::InputLog& log, uint32_t clock_cs, uint64_t until_pit,
                           const pc::MachineOptions& machineOptions);

// The whole headless run; returns the exit status.
int RunHeadless(const Options& options);

}  // namespace host
