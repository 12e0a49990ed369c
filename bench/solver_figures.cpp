// tessaro_solver_bench: the solver's figures over the first boards of each
// mode (par, bound, gap, time per board on the threads given, time per
// hint) and, where the build holds CBC, the exact model's best game and bound
// after a fixed time on the first of them, side by side.
//
//   tessaro_solver_bench [--boards N] [--exact-boards N] [--exact-seconds S]
//                        [--threads N] [--exact-threads N] [--exact-jobs N]
//                        [--exact-bare]
//
// The gap of a board is (par - bound) / bound. The exact model is the one of
// `tessaro --solve --prove` (src/solver/exact_model.h): the clicks of each
// direction at each cell as integers with no cap but the par (no game
// shorter than the par has more clicks at one cell), the board's second
// differences modulo 8, one model for the eight target colours, and the
// direction counts of the first N directions of the sequence; started from
// par as the game to beat; with the spare clicks, the relaxation's cuts at
// the root and the bound raised one level at a time (exact::ProofOptions),
// or with --exact-bare without them, as it was before them. With
// --exact-jobs N, N boards are proven at once, each by a process of its own
// (CBC's driver keeps state of its own between calls, so one process proves
// one board) on --exact-threads threads (--threads, the solver's, when not
// given). The full goals are measured by
//   tessaro_solver_bench --boards 20 --exact-boards 20 --exact-seconds 600
//                        --threads 8 --exact-threads 3 --exact-jobs 5
// (about 80 minutes, on 15 cores).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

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

BoardFigures Measure(int16_t gameMode, uint32_t clock_cs, int threads) {
  const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
  solver::Effort effort;
  effort.threads = threads;
  const auto start = Clock::now();
  const solver::Solution solution = solver::Solve(deal.board, deal.directions, effort);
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
  std::printf("  time      median %6.3f s  worst %6.3f s  per board (goal: 1.5 s)\n", Median(time),
              Worst(time));
  std::printf("  hint      median %6.1f ms worst %6.1f ms\n", Median(hint), Worst(hint));
}

struct ExactFigures {
  int best = 0;
  int bound = 0;
  double ParRatio(int par) const { return static_cast<double>(par) / best; }
  double Gap() const { return static_cast<double>(best - bound) / bound; }
};

// The exact model of a board for `seconds`, from the solver's game.
ExactFigures Exact(int16_t gameMode, uint32_t clock_cs, double seconds, int threads, bool bare) {
  const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
  solver::Effort effort;
  effort.threads = threads;
  const solver::Solution start = solver::Solve(deal.board, deal.directions, effort);
  const solver::Solution proof =
      solver::Prove(deal.board, deal.directions, start, seconds, threads, {}, !bare);
  return {proof.Par(), proof.bound};
}

// One board's proof in a process of its own: this program again, with
// --exact-one, its figures read back from its output.
class ExactChild {
 public:
  ExactChild(int16_t gameMode, int board, double seconds, int threads, bool bare) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("solver bench: no pipe for a proof");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words{"tessaro_solver_bench",
                                   "--exact-one",
                                   std::to_string(gameMode),
                                   std::to_string(board),
                                   "--exact-seconds",
                                   std::to_string(seconds),
                                   "--threads",
                                   std::to_string(threads)};
    if (bare) words.emplace_back("--exact-bare");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      throw std::runtime_error("solver bench: could not start a proof");
    }
    output_ = fdopen(out[0], "r");
  }
  ExactChild(const ExactChild&) = delete;
  ExactChild& operator=(const ExactChild&) = delete;

  // Waits for the proof's end.
  ExactFigures Figures() {
    ExactFigures figures;
    const bool read = std::fscanf(output_, "%d %d", &figures.best, &figures.bound) == 2;
    std::fclose(output_);
    int status = 0;
    waitpid(pid_, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("solver bench: a proof ended without its figures");
    }
    return figures;
  }

 private:
  pid_t pid_ = 0;
  FILE* output_ = nullptr;
};

// The exact figures of the first `count` boards, `jobs` at a time.
std::vector<ExactFigures> ExactAll(int16_t gameMode, const std::vector<BoardFigures>& boards,
                                   int count, double seconds, int threads, int jobs, bool bare) {
  std::vector<ExactFigures> figures(static_cast<std::size_t>(count));
  if (jobs <= 1) {
    for (int k = 0; k < count; ++k) {
      figures[static_cast<std::size_t>(k)] =
          Exact(gameMode, boards[static_cast<std::size_t>(k)].clock_cs, seconds, threads, bare);
    }
    return figures;
  }
  for (int first = 0; first < count; first += jobs) {
    const int last = std::min(count, first + jobs);
    std::vector<std::unique_ptr<ExactChild>> running;
    for (int k = first; k < last; ++k) {
      running.push_back(std::make_unique<ExactChild>(gameMode, k, seconds, threads, bare));
    }
    for (int k = first; k < last; ++k) {
      figures[static_cast<std::size_t>(k)] =
          running[static_cast<std::size_t>(k - first)]->Figures();
    }
  }
  return figures;
}

void ReportExact(const char* mode, int16_t gameMode, const std::vector<BoardFigures>& boards,
                 int count, double seconds, int threads, int jobs, bool bare) {
  std::printf("\nexact model%s, %g s of wall time on %d threads, %d at once, %s play:\n",
              bare ? " (bare)" : "", seconds, threads, std::max(jobs, 1), mode);
  std::fflush(stdout);
  const std::vector<ExactFigures> all =
      ExactAll(gameMode, boards, count, seconds, threads, jobs, bare);
  std::printf("  %-11s  %4s %5s %6s  %5s %5s %6s  %7s %7s\n", "clock", "par", "bound", "gap",
              "best", "bound", "gap", "par/best", "solve");
  std::vector<double> ratio, ourGap, exactGap;
  int under = 0;
  for (int k = 0; k < count; ++k) {
    const BoardFigures& ours = boards[static_cast<std::size_t>(k)];
    const ExactFigures& exact = all[static_cast<std::size_t>(k)];
    std::printf("  %-11s  %4d %5d %5.1f%%  %5d %5d %5.1f%%  %7.3f %6.3fs\n",
                ClockText(ours.clock_cs).c_str(), ours.par, ours.bound, 100 * ours.Gap(),
                exact.best, exact.bound, 100 * exact.Gap(), exact.ParRatio(ours.par), ours.time_s);
    ratio.push_back(exact.ParRatio(ours.par));
    ourGap.push_back(100 * ours.Gap());
    exactGap.push_back(100 * exact.Gap());
    under += exact.Gap() < 0.1;
  }
  std::printf("  par / exact best:   median %.3f  worst %.3f   (goal: median at most 1.020)\n",
              Median(ratio), Worst(ratio));
  std::printf("  our gap:            median %5.1f %%              (goal: under 20 %%)\n",
              Median(ourGap));
  std::printf(
      "  exact model's gap:  median %5.1f %%  worst %5.1f %%  under 10 %%: %d of %d"
      "   (goal at 600 s: median under 10 %%)\n",
      Median(exactGap), Worst(exactGap), under, count);
  std::fflush(stdout);
}

int Usage() {
  std::cerr << "usage: tessaro_solver_bench [--boards N] [--exact-boards N] [--exact-seconds S]"
               " [--threads N] [--exact-threads N] [--exact-jobs N] [--exact-bare]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int boards = 20, exactBoards = 5, threads = 8, exactThreads = 0, jobs = 1;
  double exactSeconds = 30;
  bool bare = false;
  // --exact-one MODE K: a process of --exact-jobs, for board K of game mode MODE.
  int oneMode = -1, oneBoard = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--exact-bare") {
      bare = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    try {
      if (option == "--exact-one") {
        if (i + 1 >= argc) return Usage();
        oneMode = std::stoi(value);
        oneBoard = std::stoi(argv[++i]);
      } else if (option == "--exact-threads") {
        exactThreads = std::stoi(value);
        if (exactThreads < 1) return Usage();
      } else if (option == "--exact-jobs") {
        jobs = std::stoi(value);
      } else if (option == "--boards") {
        boards = std::stoi(value);
      } else if (option == "--exact-boards") {
        exactBoards = std::stoi(value);
      } else if (option == "--exact-seconds") {
        exactSeconds = std::stod(value);
      } else if (option == "--threads") {
        threads = std::stoi(value);
      } else {
        return Usage();
      }
    } catch (const std::exception&) {
      return Usage();
    }
  }
  if (boards < 1 || exactBoards < 0 || exactBoards > boards || exactSeconds <= 0 || threads < 1 ||
      jobs < 1) {
    return Usage();
  }
  if (oneMode >= 0) {
    if (oneMode > 1 || oneBoard < 0) return Usage();
    const ExactFigures figures =
        Exact(static_cast<int16_t>(oneMode), BoardClock(oneBoard), exactSeconds, threads, bare);
    std::printf("%d %d\n", figures.best, figures.bound);
    return 0;
  }

  std::vector<BoardFigures> normal, hard;
  for (int k = 0; k < boards; ++k) normal.push_back(Measure(1, BoardClock(k), threads));
  for (int k = 0; k < boards; ++k) hard.push_back(Measure(0, BoardClock(k), threads));
  Report("normal", normal);
  Report("hard", hard);

  if (exactBoards == 0) return 0;
  if (!solver::CanProve()) {
    std::printf(
        "exact model: not built in (COIN-OR CBC, Debian coinor-libcbc-dev), no comparison\n");
    return 0;
  }
  const int proofThreads = exactThreads > 0 ? exactThreads : threads;
  ReportExact("normal", 1, normal, exactBoards, exactSeconds, proofThreads, jobs, bare);
  ReportExact("hard", 0, hard, exactBoards, exactSeconds, proofThreads, jobs, bare);
  return 0;
}
