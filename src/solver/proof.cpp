// The proving mode: the exact model of a board, started from the game the
// search found, narrowed by branch and cut for as long as it is given.
#include <stdexcept>

#include "solver/exact_model.h"
#include "solver/solver.h"

namespace solver {

namespace {

// As long a game as the search can ever give.
constexpr int kLongestGame = 1200;

int ClickIndex(int16_t direction, Cell cell) {
  return ((direction - 1) * kColumns + cell.column) * kRows + cell.row;
}

}  // namespace

bool CanProve() { return exact::HaveProver(); }

Solution Prove(const Board& board, const Directions& directions, const Solution& start,
               double seconds, int threads, const std::function<void(const ProofStep&)>& step,
               bool strengthened) {
  if (start.Optimal() || !CanProve()) return start;
  exact::Counts counts(kLongestGame + 1);
  for (int k = 0; k < kLongestGame; ++k) {
    counts[k + 1] = counts[k];
    ++counts[k + 1][directions.At(static_cast<std::size_t>(k))];
  }
  const exact::Model model = exact::BuildModel(exact::GridOf(board));
  std::vector<int> incumbent(static_cast<std::size_t>(model.Clicks()), 0);
  for (std::size_t k = 0; k < start.clicks.size(); ++k) {
    ++incumbent[ClickIndex(directions.At(k), start.clicks[k])];
  }
  const exact::ProofResult proof =
      exact::Prove(model, counts, incumbent, start.Par(), start.bound, seconds, threads, step,
                   strengthened ? exact::ProofOptions{}
                                : exact::ProofOptions{false, false, false, false, false});
  Solution solution = start;
  if (!proof.clicks.empty()) {
    // The counts laid along the sequence, each direction's clicks in turn;
    // the game ends at the first click that leaves one colour.
    std::array<std::vector<Cell>, 5> planned;
    for (int d = kUp; d <= kRight; ++d) {
      for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
          const int times = proof.clicks[ClickIndex(static_cast<int16_t>(d), {c, r})];
          for (int t = 0; t < times; ++t) planned[d].push_back({c, r});
        }
      }
    }
    std::array<std::size_t, 5> next{};
    Board played = board;
    std::vector<Cell> game;
    for (int k = 0; k < proof.best && !IsSolved(played); ++k) {
      const int16_t d = directions.At(static_cast<std::size_t>(k));
      if (next[d] >= planned[d].size()) throw std::logic_error("solver: a proof's game is short");
      const Cell cell = planned[d][next[d]++];
      ApplyClick(played, d, cell);
      game.push_back(cell);
    }
    if (!IsSolved(played)) throw std::logic_error("solver: a proof's game does not win");
    if (game.size() < solution.clicks.size()) solution.clicks = std::move(game);
  }
  solution.bound = std::min(std::max(start.bound, proof.bound), solution.Par());
  return solution;
}

}  // namespace solver
