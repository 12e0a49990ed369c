// `tessaro --solve`: the par of the board a clock deals, and the winning
// game as a script that the headless host replays.
#pragma once

#include <cstdint>
#include <string>

#include "host/common/options.h"
#include "solver/solver.h"

namespace host {

// "par N, bound B, optimal" or "par N, bound B, gap G %", G being how much
// longer the par is than the bound, in whole per cent rounded up.
std::string SolveLine(const solver::Solution& solution);

// A progress line of `--prove`: "best 113, bound 97.4, gap 16 %, 0:42".
std::string ProofLine(const solver::ProofStep& step);

// A script for `--headless --script` with the same clock: it picks the mode,
// plays the clicks, lets the celebration run, and reaches the closing notice
// through the summary. With summaryText / summaryShot non-empty it also
// writes the summary screen's text and picture to those files.
std::string WinningScript(int16_t gameMode, uint32_t clock_cs,
                          const std::vector<solver::Cell>& clicks, const solver::Board& board,
                          const std::string& writtenBy, const std::string& summaryText = "",
                          const std::string& summaryShot = "");

// The whole `--solve` run; returns the exit status.
int RunSolve(const Options& options);

}  // namespace host
