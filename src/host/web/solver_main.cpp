// tessaro_solver.wasm: the solver for the page, run in a Web Worker
// (solver_worker.js) so that its search never holds up a frame of the game.
// The worker asks, the functions here answer; nothing here touches a page.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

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

const solver::Deal& DealOf(int gameMode, uint32_t clock_cs) {
  if (!known.deal || known.gameMode != gameMode || known.clock_cs != clock_cs) {
    known.plan.reset();
    known.deal = solver::DealFor(static_cast<int16_t>(gameMode), clock_cs);
    known.gameMode = static_cast<int16_t>(gameMode);
    known.clock_cs = clock_cs;
  }
  return *known.deal;
}

// The plan of the hints for the deal: worked out in full on the first hint,
// the same search as the par's, so that hints from the deal win in par.
solver::HintPlan& PlanOf(int gameMode, uint32_t clock_cs) {
  const solver::Deal& deal = DealOf(gameMode, clock_cs);
  if (!known.plan) {
    solver::HintPlan plan(deal.directions);
    plan.Follow(deal.board, 0, solver::Solve(deal.board, deal.directions).clicks);
    known.plan = std::move(plan);
  }
  return *known.plan;
}

std::array<int32_t, solver::kColumns * solver::kRows> board{};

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
    return solver::Solve(deal.board, deal.directions, effort, shorter).Par();
  } catch (const std::exception&) {
    return -1;
  }
}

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
