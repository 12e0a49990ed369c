// The exit statuses of tessaro beside the program's own (game::kExitEnded
// after the quit path or the win sequence, game::kExitTrapped after the trap
// path), and what each tells the user.
//
// kExitStatusList is the one list of them: the README's list and the man
// page's are written from it (tools/doc_lists), and a test fails when the
// README's copy says something else.
#pragma once

#include <csignal>
#include <string_view>

#include "game/game.h"

namespace host {

// A usage, script or file error, with a message on standard error.
inline constexpr int kExitUsage = 2;
// The script ended while the program still ran; nothing goes to standard
// output.
inline constexpr int kExitScriptEnded = 3;
// The window's display went away mid-run (the X server ended, its
// connection broke), or the window did (destroyed by another program, its
// requests refused): what was recorded and the game as it stood are kept.
inline constexpr int kExitDisplayLost = 4;
// A fault of the game's own logic, or no memory left to go on with, each with
// a message (EX_SOFTWARE).
inline constexpr int kExitInternalFault = 70;
// Ended by SIGINT, SIGTERM or SIGHUP, with the statuses a shell gives them.
inline constexpr int kExitInterrupted = 128 + SIGINT;
inline constexpr int kExitTerminated = 128 + SIGTERM;
inline constexpr int kExitHungUp = 128 + SIGHUP;
static_assert(kExitInterrupted == 130 && kExitTerminated == 143 && kExitHungUp == 129);

// One status and the words the documents give it: plain text where `code`
// stands between backquotes and "a quotation" between double quotes.
struct ExitStatusMeaning {
  int status;
  std::string_view meaning;
};

// In the order of the statuses.
inline constexpr ExitStatusMeaning kExitStatusList[] = {
    {game::kExitEnded,
     "The game ended by Escape or by a win (or `--help`, `--version` or `--solve` did what was "
     "asked)."},
    {game::kExitTrapped,
     "The display has no graphics mode or there is no mouse (`--no-graphics`, `--no-mouse`), "
     "and the program says \"This program requires EGA and a mouse.\" In a window this is also "
     "the ending when there is no display, or when it cannot be opened (the message on standard "
     "error says why)."},
    {kExitUsage,
     "A usage, script or file error; the message on standard error names the option, the script "
     "line or the file."},
    {kExitScriptEnded,
     "The script ended while the game was still running (nothing is written to standard "
     "output)."},
    {kExitDisplayLost,
     "The window's display went away during the run (the X server ended or the connection to "
     "it broke), or the window did (another program destroyed it, or the X server refused its "
     "requests). The recording made so far is written, a game in play is kept in the results "
     "as it stood (left there), and a message on standard error says so."},
    {kExitInternalFault,
     "An internal fault of the program, or no memory left to go on with (a message on standard "
     "error); please report a fault with the script or the options that led to it."},
    {kExitHungUp, "Ended by SIGHUP (the terminal was closed)."},
    {kExitInterrupted, "Ended by SIGINT (Ctrl+C)."},
    {kExitTerminated, "Ended by SIGTERM."},
};

}  // namespace host
