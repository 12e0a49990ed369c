/*
 * Solves the board that a clock deals and prints its par, and on request tries to prove it and
 * writes the winning game as a script. RunSolve drives the rest: the solver's first solution is
 * the start for the exact proof, whose result replaces it, and the last solution is what the
 * script and the closing line show. Results and progress go to standard output, refusals and file
 * errors to standard error.
 */
#include "host/solve/solve_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <thread>

#include "host/common/exit_status.h"
#include "host/common/host_error.h"
#include "host/common/kept_files.h"
#include "host/common/output_file.h"
#include "host/common/printable.h"
#include "pc/clock_text.h"

namespace host {

// The bound must be above zero when the par is not proven, as the gap is divided by it. Par 113
// with bound 98 gives (1500 + 97) / 98, so 16 for a true gap of 15.3 %.
std::string SolveLine(const solver::Solution& solution) {
  const int par = solution.Par();
  std::string line = "par " + std::to_string(par) + ", bound " + std::to_string(solution.bound);
  if (solution.Optimal()) return line + ", optimal";
  // Rounded up, so that a par that is not proven never reads "gap 0 %".
  const int gap_percent = (100 * (par - solution.bound) + solution.bound - 1) / solution.bound;
  return line + ", gap " + std::to_string(gap_percent) + " %";
}

// The clicks must be in playing order and `board` the one dealt for this mode and clock, as each
// click's direction depends on its place in the game.
std::string WinningScript(int16_t gameMode, uint32_t clock_cs,
                          const std::vector<solver::Cell>& clicks, const solver::Board& board,
                          const std::string& writtenBy, const std::string& summaryText,
                          const std::string& summaryShot) {
  const solver::Directions directions =
      gameMode == 1 ? solver::Directions() : solver::DealFor(gameMode, clock_cs).directions;
  // The game is played on a copy, only to count the flips for the script's heading.
  solver::Board played = board;
  int flips = 0;
  for (std::size_t k = 0; k < clicks.size(); ++k) {
    flips += solver::ApplyClick(played, directions.At(k), clicks[k]);
  }
  std::ostringstream script;
  script << "# Tessaro: a won game, " << (gameMode == 1 ? "normal" : "hard") << " play, written by "
         << writtenBy << ".\n"
         << "# args: --clock " << pc::FormatClockText(clock_cs) << "\n"
         << "# clicks " << clicks.size() << " flips " << flips << "\n"
         << "settle\n"
         << "key " << (gameMode == 1 ? "1" : "0") << "\n"
         << "settle\n";
  // Cells are 25 pixels apart: column 3, row 2 is clicked at 86, 60.
  for (std::size_t k = 0; k < clicks.size(); ++k) {
    // The middle of the cell, in screen pixels.
    script << "click " << 25 * clicks[k].column + 11 << " " << 25 * clicks[k].row + 10 << "\n";
    // After the winning click the colours keep turning: no settle then.
    if (k + 1 < clicks.size()) script << "settle\n";
  }
  script << "# The celebration runs until a key; then the summary.\n"
         << "wait 2000\n"
         << "key Space\n"
         << "wait 5000\n";
  if (!summaryText.empty()) script << "text " << summaryText << "\n";
  if (!summaryShot.empty()) script << "shot " << summaryShot << "\n";
  script << "key Space\n";
  return script.str();
}

// Seconds are cut, not rounded, and minutes run past the hour: 75.8 s reads 1:15 and 3700 s reads
// 61:40. A bound of zero or less has no ratio and shows as 100 %.
std::string ProofLine(const solver::ProofStep& step) {
  const auto seconds = static_cast<long>(step.seconds);
  char text[96];
  // Rounded up, as in SolveLine; the bound as the proof has it, to a tenth.
  const double gap = step.bound > 0 ? std::ceil(100 * (step.best - step.bound) / step.bound) : 100;
  std::snprintf(text, sizeof text, "best %d, bound %.1f, gap %.0f %%, %ld:%02ld", step.best,
                step.bound, std::max(gap, 0.0), seconds / 60, seconds % 60);
  return text;
}

// options.solveMode must be set; it is read without a test.
int RunSolve(const Options& options) {
  const uint32_t clock_cs = options.clock_cs.value_or(kHeadlessDefaultClock_cs);
  const int16_t gameMode = *options.solveMode;
  // Refused before the search, so that nobody waits for a solution only to learn that it cannot be
  // proven.
  if (options.proveSeconds && !solver::CanProve()) {
    std::cerr << "tessaro: --prove: this build has no exact solver (COIN-OR CBC is not built in)\n";
    return kExitUsage;
  }
  const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
  solver::Effort effort;
  effort.threads = options.threads.value_or(0);
  solver::Solution solution = solver::Solve(deal.board, deal.directions, effort);
  if (options.proveSeconds) {
    const int threads =
        options.threads.value_or(static_cast<int>(std::thread::hardware_concurrency()));
    // The starting point, at 0 seconds. std::endl flushes, so that progress shows at once through
    // a pipe too.
    std::cout << ProofLine({solution.Par(), static_cast<double>(solution.bound), 0}) << std::endl;
    solution = solver::Prove(
        deal.board, deal.directions, solution, *options.proveSeconds, threads,
        [](const solver::ProofStep& step) { std::cout << ProofLine(step) << std::endl; });
  }
  if (!options.solutionPath.empty()) {
    // Asked before OutputFile is made, so that a refused path is never opened.
    if (const auto what = KeptFiles::OfUser().WrittenOver(options.solutionPath)) {
      std::cerr << "tessaro: --solution '" << Printable(options.solutionPath)
                << "' would write over " << *what << "; nothing written\n";
      return kExitUsage;
    }
    try {
      OutputFile file(options.solutionPath);
      file.Write(WinningScript(gameMode, clock_cs, solution.clicks, deal.board, "tessaro --solve"));
      // Closed inside the try, so that a HostIoError on closing is reported like one on writing.
      file.Close();
    } catch (const HostIoError& error) {
      std::cerr << "tessaro: " << error.what() << "\n";
      return kExitUsage;
    }
  }
  // Comes last: when the script cannot be written, the run ends without this line.
  std::cout << SolveLine(solution) << "\n";
  return 0;
}

}  // namespace host
