// tessaro_solve: writes a headless script that plays a game to a win, with
// the summary's text and picture, for the golden files.
//
//   tessaro_solve [--clock HH:MM:SS.CC] [--mode normal|hard]
//                 [--summary-text FILE] [--summary-shot FILE] [--out FILE]
//
// The game is the one `tessaro --solve` finds (src/solver); this only adds
// the summary's `text` and `shot` commands to its script.
#include <fstream>
#include <iostream>
#include <string>

#include "host/common/options.h"
#include "host/solve/solve_host.h"
#include "pc/clock_text.h"
#include "solver/solver.h"

namespace {

int Usage(const std::string& message) {
  std::cerr << "tessaro_solve: " << message << "\n"
            << "usage: tessaro_solve [--clock HH:MM:SS.CC] [--mode normal|hard]"
               " [--summary-text FILE] [--summary-shot FILE] [--out FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string clock = "12:00:00.00";
  std::string mode = "normal";
  std::string summaryText, summaryShot, out;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value for " + option);
    const std::string value = argv[++i];
    if (option == "--clock") {
      clock = value;
    } else if (option == "--mode") {
      mode = value;
    } else if (option == "--summary-text") {
      summaryText = value;
    } else if (option == "--summary-shot") {
      summaryShot = value;
    } else if (option == "--out") {
      out = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  const auto clock_cs = pc::ParseClockText(clock);
  if (!clock_cs) return Usage("bad clock " + clock);
  if (mode != "normal" && mode != "hard") return Usage("bad mode " + mode);
  const int16_t gameMode = mode == "normal" ? 1 : 0;

  const solver::Deal deal = solver::DealFor(gameMode, *clock_cs);
  const solver::Solution solution = solver::Solve(deal.board, deal.directions);
  const std::string script = host::WinningScript(gameMode, *clock_cs, solution.clicks, deal.board,
                                                 "tessaro_solve", summaryText, summaryShot);
  if (out.empty()) {
    std::cout << script;
    return 0;
  }
  std::ofstream file(out, std::ios::binary);
  file << script;
  if (!file) {
    std::cerr << "tessaro_solve: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
