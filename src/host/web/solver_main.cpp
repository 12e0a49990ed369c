// tessaro_solver.wasm: the solver for the page, run in a Web Worker
// (solver_worker.js) so that its search never holds up a frame of the game.
// The worker asks, the functions here answer; nothing here touches a page.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "solver/hint_plan.h"
#include "solver/solver.h"

namespace {

// The deal of the board being asked about, kept for the hints that follow,
// and the game those hints follow: the par's own from the deal.
struct KnownDeal {
  int16_t gameMode = -1;
  uint32_t clock_cs = 0;
  std::optional<solver::Deal> deal;
  std::optional<solver::HintPlan> plan;
};
KnownDeal known;
// The par's searches the hints had to make themselves, with no par's game
// given to them (solver_follow).
int hintSearches = 0;

const solver::Deal& DealOf(int gameMode, uint32_t clock_cs) {
  if (!known.deal || known.gameMode != gameMode || known.clock_cs != clock_cs) {
    known.plan.reset();
    known.deal = solver::DealFor(static_cast<int16_t>(gameMode), clock_cs);
    known.gameMode = static_cast<int16_t>(gameMode);
    known.clock_cs = clock_cs;
  }
  return *known.deal;
}

// The plan of the hints for the deal: the par's game, as the par's workers
// found it (solver_follow). Only where none was given is it worked out here
// on the first hint, the same search as the par's (many seconds on one
// thread), so that hints from the deal win in par all the same.
solver::HintPlan& PlanOf(int gameMode, uint32_t clock_cs) {
  const solver::Deal& deal = DealOf(gameMode, clock_cs);
  if (!known.plan) {
    ++hintSearches;
    solver::HintPlan plan(deal.directions);
    plan.Follow(deal.board, 0, solver::Solve(deal.board, deal.directions).clicks);
    known.plan = std::move(plan);
  }
  return *known.plan;
}

std::array<int32_t, solver::kColumns * solver::kRows> board{};
// The game of the last solver_par: the number of the search that found it,
// its length, then its cells as column * 8 + row.
std::vector<int32_t> parGame;
// Where the worker puts the game for solver_follow, cells as in parGame.
std::vector<int32_t> planCells;

std::vector<int32_t> CellWords(const solver::Solution& solution) {
  std::vector<int32_t> words{solution.search, solution.Par()};
  for (const solver::Cell& cell : solution.clicks)
    words.push_back(cell.column * solver::kRows + cell.row);
  return words;
}

}  // namespace

// The worker's own function (solver_worker.js), which posts it to the page.
EM_JS(void, js_par_so_far, (int par), { parSoFar(par); });

// Where the worker puts a board for solver_hint: Board[column][row], 96 words.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t* solver_board() { return board.data(); }

// The par of the board the game deals at clock_cs in gameMode (1 normal, 0
// hard) as far as this worker's share of the searches goes (part of parts,
// see solver::Effort); -1 when the solver cannot say. Meanwhile the par so
// far goes to the worker's parSoFar(par) each time it falls. The searches
// of a share run one after the other here; the shortest over the shares is
// the par that threads give.
extern "C" EMSCRIPTEN_KEEPALIVE int solver_par(int gameMode, uint32_t clock_cs, int part,
                                               int parts) {
  try {
    const solver::Deal& deal = DealOf(gameMode, clock_cs);
    const auto shorter = [](int par) { js_par_so_far(par); };
    solver::Effort effort;
    effort.part = part;
    effort.parts = parts;
    const solver::Solution solution = solver::Solve(deal.board, deal.directions, effort, shorter);
    parGame = CellWords(solution);
    return solution.Par();
  } catch (const std::exception&) {
    parGame.clear();
    return -1;
  }
}

// The game of the last solver_par (see parGame); none after a par of -1.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* solver_par_game() { return parGame.data(); }

// Room for a game of `length` cells, for solver_follow.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t* solver_plan_cells(int length) {
  planCells.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
  return planCells.data();
}

// The par's game from the deal (the shortest the par's workers found, the
// one of the lowest search among equals, which is the game one search of
// them all gives), put in solver_plan_cells(): the game the hints follow
// from now on, so that no hint needs the par's search again. 1 when it is
// taken; 0 when it does not win the deal, and the plan stays as it was.
extern "C" EMSCRIPTEN_KEEPALIVE int solver_follow(int gameMode, uint32_t clock_cs) {
  try {
    const solver::Deal& deal = DealOf(gameMode, clock_cs);
    std::vector<solver::Cell> clicks;
    for (const int32_t cell : planCells) {
      if (cell < 0 || cell >= solver::kColumns * solver::kRows) return 0;
      clicks.push_back({cell / solver::kRows, cell % solver::kRows});
    }
    solver::HintPlan plan(deal.directions);
    plan.Follow(deal.board, 0, std::move(clicks));
    known.plan = std::move(plan);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// The par's searches the hints made themselves (PlanOf), in this worker.
extern "C" EMSCRIPTEN_KEEPALIVE int solver_hint_searches() { return hintSearches; }

// The next cell to click, as column * 8 + row, of the game the hints
// follow (solver/hint_plan.h), from the board in
// solver_board() after clicksSoFar clicks of that game; -1 when there is
// none (a solved board, a board that is not the game's). With a cell
// (column >= 0), the board is the one before the last of those clicks, made
// at that cell: the hint can be sought while the game still shows the flip.
extern "C" EMSCRIPTEN_KEEPALIVE int solver_hint(int gameMode, uint32_t clock_cs, int clicksSoFar,
                                                int lastColumn, int lastRow) {
  try {
    solver::Board current{};
    for (int c = 0; c < solver::kColumns; ++c) {
      for (int r = 0; r < solver::kRows; ++r) {
        current[c][r] = static_cast<int16_t>(board[c * solver::kRows + r]);
      }
    }
    const solver::Deal& deal = DealOf(gameMode, clock_cs);
    if (lastColumn >= 0 && clicksSoFar > 0) {
      solver::ApplyClick(current, deal.directions.At(static_cast<std::size_t>(clicksSoFar - 1)),
                         {lastColumn, lastRow});
    }
    const solver::Cell cell = PlanOf(gameMode, clock_cs).Next(current, clicksSoFar);
    return cell.column * solver::kRows + cell.row;
  } catch (const std::exception&) {
    return -1;
  }
}
