// The exit statuses of tessaro beside the program's own (game::kExitEnded
// after the quit path or the win sequence, game::kExitTrapped after the trap
// path).
#pragma once

#include <csignal>

namespace host {

// A usage, script or file error, with a message on standard error.
inline constexpr int kExitUsage = 2;
// The script ended while the program still ran; nothing goes to standard
// output.
inline constexpr int kExitScriptEnded = 3;
// A fault of the game's own logic, or no memory left to go on with, each with
// a message (EX_SOFTWARE).
inline constexpr int kExitInternalFault = 70;
// Ended by SIGINT, SIGTERM or SIGHUP, with the statuses a shell gives them.
inline constexpr int kExitInterrupted = 128 + SIGINT;
inline constexpr int kExitTerminated = 128 + SIGTERM;
inline constexpr int kExitHungUp = 128 + SIGHUP;
static_assert(kExitInterrupted == 130 && kExitTerminated == 143 && kExitHungUp == 129);

}  // namespace host
