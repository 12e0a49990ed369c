// The search. For each target colour, simulated annealing changes the
// vertical part V one coin at a time (the horizontal part is the need less
// V), most often to match a neighbour, which leaves a boundary without
// clicks. Each line keeps its programme both ways (LineCache), so a change
// is priced at its two boundaries alone; and every 200 changes a whole row
// (or column) is re-solved exactly for the columns (rows) as they stand. The
// score is the first game length whose direction counts can take the lines'
// clicks; the best split then goes to an exact balance (balance.h).
// docs/architecture.md tells the whole of it.
#include "solver/par_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

#include "solver/jobs.h"

namespace solver::detail {

namespace {

constexpr int kBalanceSlack = 12;

// The search's settings, found by trial on the benchmark's boards.
// Temperatures in units of the score: four per click of game length, one
// per click of the lines.
constexpr double kHot = 8.0;
constexpr double kCold = 1.5;
constexpr int kCopyShare_percent = 80;

class Search {
 public:
  Search(const Need& need, const std::vector<std::array<int, 5>>& counts)
      : need_(need), counts_(counts) {
    // The shortest game whose first N directions hold at least x vertical
    // (or horizontal) clicks.
    lengthForVertical_.assign(kMaxCount * 2, kNoCost);
    lengthForHorizontal_.assign(kMaxCount * 2, kNoCost);
    int v = 0, h = 0;
    for (int n = 0; n < static_cast<int>(counts.size()); ++n) {
      for (; v <= counts[n][kUp] + counts[n][kDown] && v < kMaxCount * 2; ++v) {
        lengthForVertical_[v] = n;
      }
      for (; h <= counts[n][kLeft] + counts[n][kRight] && h < kMaxCount * 2; ++h) {
        lengthForHorizontal_[h] = n;
      }
    }
  }

  void Start(const Need& vertical) {
    vertical_ = vertical;
    vertical_total_ = {};
    horizontal_total_ = {};
    for (int c = 0; c < kColumns; ++c) {
      BuildColumn(c);
      Add(vertical_total_, column_[c] = columnCache_[c].Current(), +1);
    }
    for (int r = 0; r < kRows; ++r) {
      BuildRow(r);
      Add(horizontal_total_, row_[r] = rowCache_[r].Current(), +1);
    }
  }

  int Score() const { return ScoreOf(vertical_total_, horizontal_total_); }

  // Simulated annealing; leaves the best vertical part it met.
  void Anneal(int64_t moves, SplitMix& random, double hot, double cold) {
    Need best = vertical_;
    int bestScore = Score();
    int score = bestScore;
    double temperature = hot;
    const double cooling =
        std::pow(cold / hot, 1.0 / static_cast<double>(std::max<int64_t>(moves, 1)));
    constexpr int64_t kReshapeEvery = 200;
    for (int64_t move = 0; move < moves; ++move) {
      temperature *= cooling;
      if (move % kReshapeEvery == 0) {
        const bool row = random.Below(20) < 8;
        Reshape(row, random.Below(row ? kRows : kColumns), score);
        if (score < bestScore) {
          bestScore = score;
          best = vertical_;
        }
      }
      const int c = random.Below(kColumns);
      const int r = random.Below(kRows);
      const int was = vertical_[c][r];
      int now = Mod8(was + 1 + random.Below(7));
      if (random.Below(100) < kCopyShare_percent) {
        // Most changes match a neighbour, its column value or its row value,
        // which leaves one boundary without clicks.
        switch (random.Below(4)) {
          case 0:
            if (r > 0) now = vertical_[c][r - 1];
            break;
          case 1:
            if (r + 1 < kRows) now = vertical_[c][r + 1];
            break;
          case 2:
            if (c > 0) now = Mod8(need_[c][r] - need_[c - 1][r] + vertical_[c - 1][r]);
            break;
          default:
            if (c + 1 < kColumns) now = Mod8(need_[c][r] - need_[c + 1][r] + vertical_[c + 1][r]);
            break;
        }
        if (now == was) continue;
      }
      vertical_[c][r] = now;
      // The first coin of a line sets its level: that line is priced whole.
      const LineShape column = r > 0 ? columnCache_[c].With(r, now) : ColumnShape(c);
      const LineShape row = c > 0 ? rowCache_[r].With(c, Mod8(need_[c][r] - now)) : RowShape(r);
      LineShape verticalTotal = vertical_total_, horizontalTotal = horizontal_total_;
      Add(verticalTotal, column_[c], -1);
      Add(verticalTotal, column, +1);
      Add(horizontalTotal, row_[r], -1);
      Add(horizontalTotal, row, +1);
      const int candidate = ScoreOf(verticalTotal, horizontalTotal);
      const int delta = candidate - score;
      if (delta <= 0 || random.Unit() < std::exp(-delta / temperature)) {
        column_[c] = column;
        row_[r] = row;
        BuildColumn(c);
        BuildRow(r);
        vertical_total_ = verticalTotal;
        horizontal_total_ = horizontalTotal;
        score = candidate;
        if (score < bestScore) {
          bestScore = score;
          best = vertical_;
        }
      } else {
        vertical_[c][r] = was;
      }
    }
    Start(best);
  }

  // The best values of a whole row given the columns, or of a whole column
  // given the rows, for the clicks alone; kept when the score is no worse.
  bool Reshape(bool row, int index, int& score) {
    std::array<std::array<int, 8>, kMaxLine> price;
    const Need saved = vertical_;
    const int n = row ? kColumns : kRows;
    for (int i = 0; i < n; ++i) {
      int& cell = row ? vertical_[i][index] : vertical_[index][i];
      const int was = cell;
      for (int v = 0; v < 8; ++v) {
        // Row coins are priced by their horizontal value, columns' by their
        // vertical value.
        cell = row ? Mod8(need_[i][index] - v) : v;
        if (index == 0) {
          price[i][v] = row ? ColumnShape(i).cost : RowShape(i).cost;
        } else {
          price[i][v] = row ? columnCache_[i].With(index, cell).cost
                            : rowCache_[i].With(index, Mod8(need_[index][i] - cell)).cost;
        }
      }
      cell = was;
    }
    std::array<int, kMaxLine> chosen;
    PricedLine(n, price, chosen.data());
    for (int i = 0; i < n; ++i) {
      if (row) {
        vertical_[i][index] = Mod8(need_[i][index] - chosen[i]);
      } else {
        vertical_[index][i] = chosen[i];
      }
    }
    Start(vertical_);
    const int candidate = Score();
    if (candidate <= score) {
      score = candidate;
      return true;
    }
    Start(saved);
    return false;
  }

  const Need& Vertical() const { return vertical_; }
  Need Horizontal() const {
    Need h;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) h[c][r] = Mod8(need_[c][r] - vertical_[c][r]);
    }
    return h;
  }

 private:
  static void Add(LineShape& total, const LineShape& line, int sign) {
    total.cost += sign * line.cost;
    total.lean_lo += sign * line.lean_lo;
    total.lean_hi += sign * line.lean_hi;
  }

  static int Distance(int lo, int hi, int want) {
    return want < lo ? lo - want : (want > hi ? want - hi : 0);
  }

  // Four times the game length the totals need, plus the clicks. A length
  // N fits when its vertical and horizontal counts hold the lines' clicks,
  // and the clicks to spare can lean the lines to N's counts of up against
  // down and left against right (one click more, one step of lean: a pair of
  // a prefix and a suffix click that stands for one level click).
  int ScoreOf(const LineShape& vertical, const LineShape& horizontal) const {
    if (vertical.cost >= kMaxCount * 2 || horizontal.cost >= kMaxCount * 2) return kNoCost;
    int length = std::max(lengthForVertical_[vertical.cost], lengthForHorizontal_[horizontal.cost]);
    const int longest = static_cast<int>(counts_.size()) - 1;
    for (; length <= longest; ++length) {
      const auto& n = counts_[length];
      const int spareVertical = n[kUp] + n[kDown] - vertical.cost;
      const int spareHorizontal = n[kLeft] + n[kRight] - horizontal.cost;
      if (spareVertical >= Distance(vertical.lean_lo, vertical.lean_hi, n[kUp] - n[kDown]) &&
          spareHorizontal >=
              Distance(horizontal.lean_lo, horizontal.lean_hi, n[kLeft] - n[kRight])) {
        break;
      }
    }
    if (length > longest) return kNoCost;
    return 4 * length + vertical.cost + horizontal.cost;
  }

  LineShape ColumnShape(int c) const { return Shape(vertical_[c].data(), kRows); }
  void BuildColumn(int c) { columnCache_[c].Build(vertical_[c].data(), kRows); }
  void BuildRow(int r) {
    std::array<int, kColumns> h;
    for (int c = 0; c < kColumns; ++c) h[c] = Mod8(need_[c][r] - vertical_[c][r]);
    rowCache_[r].Build(h.data(), kColumns);
  }
  LineShape RowShape(int r) const {
    std::array<int, kColumns> h;
    for (int c = 0; c < kColumns; ++c) h[c] = Mod8(need_[c][r] - vertical_[c][r]);
    return Shape(h.data(), kColumns);
  }

  Need need_;
  const std::vector<std::array<int, 5>>& counts_;
  Need vertical_{};
  std::array<LineShape, kColumns> column_{};
  std::array<LineShape, kRows> row_{};
  std::array<LineCache, kColumns> columnCache_{};
  std::array<LineCache, kRows> rowCache_{};
  LineShape vertical_total_{};
  LineShape horizontal_total_{};
  std::vector<int> lengthForVertical_;
  std::vector<int> lengthForHorizontal_;
};

}  // namespace

// One search of the vertical part for one target colour, from its own seed,
// balanced into a plan.
Plan SearchColour(const Board& board, int target, const std::vector<std::array<int, 5>>& counts,
                  int64_t moves, SplitMix& random, int slack) {
  Need need;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) need[c][r] = Mod8(target - board[c][r]);
  }
  Search search(need, counts);
  search.Start(Need{});
  search.Anneal(moves, random, kHot, kCold);
  return Balance(search.Vertical(), search.Horizontal(), counts, slack);
}

// The search for par: every target colour from several seeds of its own,
// each search a job for any thread. The searches never share a generator
// and the best plan is the shortest, the first in the order of colours and
// seeds among equals, so par does not depend on the threads or the order
// in which they finish.
std::vector<Cell> SearchAll(const Board& board, const Directions& directions,
                            const std::vector<std::array<int, 5>>& counts, const Effort& effort,
                            const Progress& progress, int& search) {
  const int seeds = std::max(effort.seeds, 1);
  const int parts = std::max(effort.parts, 1);
  if (effort.part < 0 || effort.part >= parts) {
    throw std::invalid_argument("part " + std::to_string(effort.part) + " is not one of 0.." +
                                std::to_string(parts - 1));
  }
  // This call's share: the searches whose number is part modulo parts.
  const int all = kColours * seeds;
  const int jobs = (all - effort.part + parts - 1) / parts;
  std::vector<std::vector<Cell>> games(static_cast<std::size_t>(jobs));
  JobsMutex lock;
  std::size_t shown = SIZE_MAX;
  RunJobs(jobs, ThreadCount(effort.threads, jobs), [&](int j) {
    const int k = effort.part + j * parts;
    // Colours first: the first few jobs each give a game of their own.
    SplitMix random{BoardSeed(board) ^ (0x9E3779B97F4A7C15ull * static_cast<uint64_t>(k + 1))};
    const Plan plan =
        SearchColour(board, k % kColours, counts, effort.moves, random, kBalanceSlack);
    std::vector<Cell> game;
    if (plan.length != kNoCost) game = Play(board, plan, directions);
    const std::lock_guard<JobsMutex> hold(lock);
    if (!game.empty() && game.size() < shown) {
      shown = game.size();
      if (progress) progress(static_cast<int>(shown));
    }
    games[static_cast<std::size_t>(j)] = std::move(game);
  });
  std::vector<Cell> best;
  for (std::size_t j = 0; j < games.size(); ++j) {
    std::vector<Cell>& game = games[j];
    if (!game.empty() && (best.empty() || game.size() < best.size())) {
      best = std::move(game);
      search = effort.part + static_cast<int>(j) * parts;
    }
  }
  if (best.empty()) throw std::logic_error("solver: no plan fits the directions");
  return best;
}

// The first game, in the order of cells, of at most `depth` clicks that wins;
// empty when there is none.
bool ShortGame(const Board& board, const Directions& directions, int depth,
               std::vector<Cell>& game) {
  if (depth <= 0) return false;
  // A click changes the second difference at two inner corners at most (see
  // bound.h): more than that many unsettled corners need more clicks.
  int unsettled = 0;
  for (int c = 1; c < kColumns; ++c) {
    for (int r = 1; r < kRows; ++r) {
      unsettled += Mod8(board[c][r] - board[c - 1][r] - board[c][r - 1] + board[c - 1][r - 1]) != 0;
    }
  }
  if (unsettled > 2 * depth) return false;
  const int16_t d = directions.At(game.size());
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      Board after = board;
      ApplyClick(after, d, {c, r});
      game.push_back({c, r});
      if (IsSolved(after)) return true;
      if (ShortGame(after, directions, depth - 1, game)) return true;
      game.pop_back();
    }
  }
  return false;
}

}  // namespace solver::detail
