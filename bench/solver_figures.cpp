// tessaro_solver_bench: the solver's figures over 100 boards in each mode
// (par, bound, gap, time per board, time per hint) and, when COIN-OR CBC is
// installed, CBC's best game and bound on the plain integer program of the
// first boards of normal play, side by side.
//
//   tessaro_solver_bench [--boards N] [--cbc-boards N] [--cbc-seconds S]
//
// The gap of a board is (par - bound) / bound. CBC is given, for each of the
// eight target colours, the number of clicks of each direction at each cell
// (0 to 7), every coin's colour change modulo 8, and the direction counts
// that a game of normal play has (up >= down >= left >= right >= up - 1);
// its game is the best over the colours and its bound the least.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The boards of the benchmark: clocks spread over the day, the same on every
// run.
uint32_t BoardClock(int k) {
  constexpr uint32_t kDay_cs = 24u * 60u * 60u * 100u;
  return (12u * 60u * 60u * 100u + static_cast<uint32_t>(k) * 863'993u) % kDay_cs;
}

std::string ClockText(uint32_t clock_cs) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", clock_cs / 360000, clock_cs / 6000 % 60,
                clock_cs / 100 % 60, clock_cs % 100);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Worst(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

struct BoardFigures {
  uint32_t clock_cs;
  int par;
  int bound;
  double time_s;
  double hint_ms;
  double Gap() const { return static_cast<double>(par - bound) / bound; }
};

BoardFigures Measure(int16_t gameMode, uint32_t clock_cs) {
  const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
  const auto start = Clock::now();
  const solver::Solution solution = solver::Solve(deal.board, deal.directions);
  const auto solved = Clock::now();
  solver::Hint(deal.board, deal.directions, 0);
  const auto hinted = Clock::now();
  return {clock_cs, solution.Par(), solution.bound,
          std::chrono::duration<double>(solved - start).count(),
          std::chrono::duration<double, std::milli>(hinted - solved).count()};
}

void Report(const char* mode, const std::vector<BoardFigures>& boards) {
  std::vector<double> par, bound, gap, time, hint;
  int optimal = 0;
  for (const BoardFigures& b : boards) {
    par.push_back(b.par);
    bound.push_back(b.bound);
    gap.push_back(100 * b.Gap());
    time.push_back(b.time_s);
    hint.push_back(b.hint_ms);
    optimal += b.par == b.bound;
  }
  std::printf("%s play, %zu boards:\n", mode, boards.size());
  std::printf("  par       median %6.1f  worst %4.0f  best %4.0f\n", Median(par), Worst(par),
              *std::min_element(par.begin(), par.end()));
  std::printf("  bound     median %6.1f  least %4.0f\n", Median(bound),
              *std::min_element(bound.begin(), bound.end()));
  std::printf("  gap       median %5.1f %%  worst %5.1f %%  proven optimal %d\n", Median(gap),
              Worst(gap), optimal);
  std::printf("  time      median %6.3f s  worst %6.3f s  per board\n", Median(time), Worst(time));
  std::printf("  hint      median %6.1f ms worst %6.1f ms\n", Median(hint), Worst(hint));
}

// The plain integer program of one target colour in CPLEX LP form.
std::string IntegerProgram(const solver::Board& board, int target) {
  static const char kName[5] = {'?', 'u', 'd', 'l', 'r'};
  const auto var = [](int d, int c, int r) {
    return std::string(1, kName[d]) + "_" + std::to_string(c) + "_" + std::to_string(r);
  };
  std::ostringstream lp;
  lp << "Minimize\n obj:";
  int terms = 0;
  const auto term = [&](const std::string& text) {
    lp << text;
    if (++terms % 8 == 0) lp << "\n";
  };
  for (int d = 1; d <= 4; ++d) {
    for (int c = 0; c < solver::kColumns; ++c) {
      for (int r = 0; r < solver::kRows; ++r) term(" + " + var(d, c, r));
    }
  }
  lp << "\nSubject To\n";
  for (int c = 0; c < solver::kColumns; ++c) {
    for (int r = 0; r < solver::kRows; ++r) {
      lp << " coin_" << c << "_" << r << ":";
      terms = 0;
      // The runs that cover the coin: up clicks at or below it, down clicks
      // at or above it, left clicks at or right of it, right clicks at or
      // left of it.
      for (int i = r; i < solver::kRows; ++i) term(" + " + var(solver::kUp, c, i));
      for (int i = 0; i <= r; ++i) term(" + " + var(solver::kDown, c, i));
      for (int i = c; i < solver::kColumns; ++i) term(" + " + var(solver::kLeft, i, r));
      for (int i = 0; i <= c; ++i) term(" + " + var(solver::kRight, i, r));
      lp << " - 8 k_" << c << "_" << r << " = " << ((target - board[c][r]) & 7) << "\n";
    }
  }
  const auto count = [&](int d, int sign) {
    std::string text;
    for (int c = 0; c < solver::kColumns; ++c) {
      for (int r = 0; r < solver::kRows; ++r) {
        text += (sign > 0 ? " + " : " - ") + var(d, c, r);
        if ((c * solver::kRows + r) % 8 == 7) text += "\n";
      }
    }
    return text;
  };
  // A game of normal play: up >= down >= left >= right >= up - 1.
  const int pairs[4][2] = {{1, 2}, {2, 3}, {3, 4}, {1, 4}};
  for (const auto& [a, b] : pairs) {
    lp << " order_" << a << b << "_lo:" << count(a, +1) << count(b, -1) << " >= 0\n";
    lp << " order_" << a << b << "_hi:" << count(a, +1) << count(b, -1) << " <= 1\n";
  }
  lp << "Bounds\n";
  for (int d = 1; d <= 4; ++d) {
    for (int c = 0; c < solver::kColumns; ++c) {
      for (int r = 0; r < solver::kRows; ++r) lp << " 0 <= " << var(d, c, r) << " <= 7\n";
    }
  }
  for (int c = 0; c < solver::kColumns; ++c) {
    for (int r = 0; r < solver::kRows; ++r) lp << " 0 <= k_" << c << "_" << r << " <= 60\n";
  }
  lp << "General\n";
  for (int d = 1; d <= 4; ++d) {
    for (int c = 0; c < solver::kColumns; ++c) {
      for (int r = 0; r < solver::kRows; ++r) lp << " " << var(d, c, r) << "\n";
    }
  }
  for (int c = 0; c < solver::kColumns; ++c) {
    for (int r = 0; r < solver::kRows; ++r) lp << " k_" << c << "_" << r << "\n";
  }
  lp << "End\n";
  return lp.str();
}

struct CbcResult {
  std::optional<double> best;  // the best game found, if any
  double bound = 0;
};

// CBC's last figures from its log: "Objective value:" and "Lower bound:" (the
// latter absent when it proved the objective optimal).
CbcResult ReadCbcLog(const fs::path& log) {
  std::ifstream in(log);
  std::string line;
  CbcResult result;
  bool optimal = false, feasible = true;
  while (std::getline(in, line)) {
    double value = 0;
    if (line.rfind("Result - Optimal", 0) == 0) optimal = true;
    if (line.find("No feasible solution") != std::string::npos) feasible = false;
    if (std::sscanf(line.c_str(), "Objective value: %lf", &value) == 1) result.best = value;
    if (std::sscanf(line.c_str(), "Lower bound: %lf", &value) == 1) result.bound = value;
  }
  if (!feasible) result.best.reset();
  if (optimal && result.best) result.bound = *result.best;
  return result;
}

bool HaveCbc() { return std::system("command -v cbc >/dev/null 2>&1") == 0; }

// CBC on the eight colours at once, one process each, each with its own
// budget of CPU seconds: the best game over the colours and the least bound.
CbcResult RunCbc(const solver::Board& board, double seconds, const fs::path& dir) {
  std::string command = "cd '" + dir.string() + "' && (";
  for (int target = 0; target < solver::kColours; ++target) {
    const std::string name = "colour" + std::to_string(target);
    std::ofstream(dir / (name + ".lp")) << IntegerProgram(board, target);
    command +=
        "cbc " + name + ".lp sec " + std::to_string(seconds) + " solve >" + name + ".log 2>&1 & ";
  }
  command += "wait)";
  if (std::system(command.c_str()) != 0) std::cerr << "solver bench: cbc did not run cleanly\n";
  CbcResult all;
  all.bound = 1e9;
  for (int target = 0; target < solver::kColours; ++target) {
    const CbcResult one = ReadCbcLog(dir / ("colour" + std::to_string(target) + ".log"));
    if (one.best && (!all.best || *one.best < *all.best)) all.best = one.best;
    all.bound = std::min(all.bound, std::ceil(one.bound - 1e-6));
  }
  return all;
}

int Usage() {
  std::cerr << "usage: tessaro_solver_bench [--boards N] [--cbc-boards N] [--cbc-seconds S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int boards = 100, cbcBoards = 10;
  double cbcSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    try {
      if (option == "--boards") {
        boards = std::stoi(value);
      } else if (option == "--cbc-boards") {
        cbcBoards = std::stoi(value);
      } else if (option == "--cbc-seconds") {
        cbcSeconds = std::stod(value);
      } else {
        return Usage();
      }
    } catch (const std::exception&) {
      return Usage();
    }
  }
  if (boards < 1 || cbcBoards < 0 || cbcBoards > boards || cbcSeconds <= 0) return Usage();

  std::vector<BoardFigures> normal, hard;
  for (int k = 0; k < boards; ++k) normal.push_back(Measure(1, BoardClock(k)));
  for (int k = 0; k < boards; ++k) hard.push_back(Measure(0, BoardClock(k)));
  Report("normal", normal);
  Report("hard", hard);

  if (cbcBoards == 0) return 0;
  if (!HaveCbc()) {
    std::printf("CBC: not installed (apt-get install coinor-cbc), no comparison\n");
    return 0;
  }
  char pattern[] = "/tmp/tessaro_cbc_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("solver bench: mkdtemp");
    return 1;
  }
  const fs::path dir = pattern;
  std::printf("\nCBC, %g s of CPU per target colour, normal play:\n", cbcSeconds);
  std::printf("  %-11s  %5s %5s %6s  %5s %5s %6s  %7s\n", "clock", "par", "CBC", "ratio", "bound",
              "CBC", "ratio", "solver");
  std::vector<double> parRatio, boundRatio;
  for (int k = 0; k < cbcBoards; ++k) {
    const BoardFigures& ours = normal[static_cast<std::size_t>(k)];
    const CbcResult cbc = RunCbc(solver::DealFor(1, ours.clock_cs).board, cbcSeconds, dir);
    std::printf("  %-11s  %5d ", ClockText(ours.clock_cs).c_str(), ours.par);
    if (cbc.best) {
      std::printf("%5.0f %6.3f", *cbc.best, ours.par / *cbc.best);
      parRatio.push_back(ours.par / *cbc.best);
    } else {
      std::printf("%5s %6s", "none", "-");
    }
    std::printf("  %5d %5.0f %6.3f  %6.3fs\n", ours.bound, cbc.bound,
                cbc.bound > 0 ? ours.bound / cbc.bound : 0.0, ours.time_s);
    if (cbc.bound > 0) boundRatio.push_back(ours.bound / cbc.bound);
  }
  if (!parRatio.empty()) {
    std::printf("  par / CBC's game:  median %.3f  worst %.3f\n", Median(parRatio),
                Worst(parRatio));
  }
  if (!boundRatio.empty()) {
    std::printf("  bound / CBC's bound: median %.3f  least %.3f\n", Median(boundRatio),
                *std::min_element(boundRatio.begin(), boundRatio.end()));
  }
  fs::remove_all(dir);
  return 0;
}
