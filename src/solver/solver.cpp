// Solve: the search for par and the bound, the bound on a thread of its own
// beside the search. How both work is told in docs/architecture.md (the
// solver); the parts are par_search.h, balance.h, lines.h, bound.h and
// exact_model.h, the threads jobs.h.
#include "solver/solver.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "solver/bound.h"
#include "solver/deal.h"
#include "solver/jobs.h"
#include "solver/par_search.h"

namespace solver {

using namespace detail;

Solution Solve(const Board& board, const Directions& directions, const Effort& effort,
               const Progress& progress) {
  CheckBoard(board);
  Solution solution;
  if (IsSolved(board)) return solution;

  std::vector<Cell> shortGame;
  if (ShortGame(board, directions, effort.shortGameDepth, shortGame)) {
    solution.clicks = shortGame;
    solution.bound = solution.Par();
    return solution;
  }

  const auto counts = PrefixCounts(directions, kMaxGame);
  int bound = 0;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // No threads: the search, then the bound.
  solution.clicks = SearchAll(board, directions, counts, effort, progress, solution.search);
  bound = Bound(board, counts, effort);
#else
  // The bound on a thread of its own beside the search, where the system
  // gives one.
  std::exception_ptr failed;
  std::optional<std::thread> proving;
  if (ThreadCount(effort.threads, 2) > 1) {
    try {
      proving.emplace([&]() {
        try {
          bound = Bound(board, counts, effort);
        } catch (...) {
          failed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      proving.reset();
    }
  }
  if (proving) {
    try {
      solution.clicks = SearchAll(board, directions, counts, effort, progress, solution.search);
    } catch (...) {
      proving->join();
      throw;
    }
    proving->join();
    if (failed) std::rethrow_exception(failed);
  } else {
    solution.clicks = SearchAll(board, directions, counts, effort, progress, solution.search);
    bound = Bound(board, counts, effort);
  }
#endif
  solution.bound = std::min(bound, solution.Par());
  return solution;
}

}  // namespace solver
