// The solver: a short game for a board, and a bound no game can beat.
//
// What a game does. A click adds one, modulo 8, to every coin of its run, and
// additions commute, so the board a game leaves depends only on how many
// clicks of each direction it makes at each cell, never on their order. For
// a target colour T every coin (c, r) needs f(c, r) = T - colour (mod 8).
// Up and down runs lie in one column, left and right runs in one row, so the
// need splits into a vertical part V and a horizontal part H = f - V: each
// column must give its coins V by up and down clicks, each row its coins H
// by left and right clicks.
//
// One line alone. On a line of n coins a "prefix" click at i turns coins
// 0..i (up in a column, left in a row), a "suffix" click at i turns i..n-1.
// Between coins i-1 and i the values h differ by d = h(i) - h(i-1); only
// suffix clicks at i and prefix clicks at i-1 change that difference, so the
// boundary costs d suffix clicks or 8 - d prefix clicks. What is left is the
// level of the whole line, set by clicks that turn all of it (a prefix at
// n-1 or a suffix at 0), 0..7 of them. A dynamic programme over the
// boundaries, keeping the prefix clicks modulo 8, gives the cheapest way
// exactly, and also every mix of prefix and suffix counts a little dearer.
//
// The search. For each target colour, simulated annealing changes V one coin
// at a time; each change costs one column and one row recomputed. The cost
// it lowers is the game length that the vertical and horizontal click totals
// need in the direction sequence. The best split then goes to an exact
// balance: the counts of the four directions must be those of the first N
// directions of the sequence, so the per-line mixes of prefix and suffix
// counts are combined (a subset sum over columns for up/down, over rows for
// left/right; eight clicks at one cell change nothing and pad a count) and N
// is the first length whose four counts are all reachable. The clicks are
// then laid out along the sequence, each direction's clicks in turn, and the
// game is played on a copy of the board; it ends at the first click that
// leaves one colour, which can only be earlier than planned.
//
// The bound. Take the board's mixed second differences, one at each inner
// corner where four coins meet (11 x 7 of them):
//   G = f(c, r) - f(c-1, r) - f(c, r-1) + f(c-1, r-1)  (mod 8),
// which is the same for every target colour. A click's run is a rectangle one
// coin wide, so it changes G at the two inner corners at one end of its run
// (by +1 and -1), or at one or none when that end lies on the board's edge.
// A corner needs at least m(G) = min(G, 8 - G) changes. Two corners that one
// click can change together are neighbours on the corner grid, so the clicks
// number at least the largest total of m over corners no two of which are
// neighbours: the grid is bipartite, and that maximum-weight independent set
// is found exactly as a minimum cut. Beside it, every game of up to
// Effort::shortGameDepth clicks is tried outright, so a board won in so few
// clicks gets its exact par, and any other a bound one more than that depth.
#include "solver/solver.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "pc/machine.h"
#include "platform/numbers.h"

namespace solver {

// ---------------------------------------------------------------------------
// Directions

Directions::Directions() : listed_{kUp, kDown, kLeft, kRight} {}

Directions Directions::Hard(const platform::Random& afterDeal) {
  Directions directions;
  directions.hard_ = true;
  directions.listed_.clear();
  directions.random_ = afterDeal;
  // Every game starts with the pointer up, in hard play too.
  directions.drawn_.push_back(kUp);
  return directions;
}

Directions Directions::Listed(std::vector<int16_t> list) {
  if (list.empty()) throw std::invalid_argument("the direction sequence is empty");
  for (const int16_t d : list) {
    if (d < kUp || d > kRight) {
      throw std::invalid_argument("direction " + std::to_string(d) +
                                  " is not one of 1 up, 2 down, 3 left, 4 right");
    }
  }
  Directions directions;
  directions.listed_ = std::move(list);
  return directions;
}

void Directions::Extend(std::size_t k) const {
  while (drawn_.size() <= k) {
    // As the game chooses the next pointer after a click: a fifth of the
    // draws show the compass and take a second draw for the direction.
    const int16_t drawn = platform::ToInteger(platform::Floor(double{random_.NextRandom()} * 5));
    drawn_.push_back(
        drawn != 0 ? drawn
                   : platform::ToInteger(platform::Floor(double{random_.NextRandom()} * 4) + 1));
  }
}

int16_t Directions::At(std::size_t k) const {
  const std::size_t index = k + offset_;
  if (!hard_) return listed_[index % listed_.size()];
  Extend(index);
  return drawn_[index];
}

Directions Directions::From(std::size_t k) const {
  Directions shifted = *this;
  shifted.offset_ += k;
  return shifted;
}

// ---------------------------------------------------------------------------
// The deal and the rule

Deal DealFor(int16_t gameMode, uint32_t clock_cs) {
  if (gameMode != 0 && gameMode != 1) {
    throw std::invalid_argument("game mode " + std::to_string(gameMode) +
                                " is neither 1 (normal) nor 0 (hard)");
  }
  // The game itself deals, on a machine of its own started at the clock:
  // it seeds its random numbers first thing, and nothing draws from them
  // before the deal.
  pc::MachineOptions options;
  options.timeOfDay_cs = clock_cs;
  pc::Machine machine(options);
  game::Game g(machine);
  g.random.SeedRandom(g.keyboard.SecondsSinceMidnight());
  g.screen.SetGraphicsMode();
  g.MakePieces();
  g.InitTables();
  g.DealBoard();
  Deal deal;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) deal.board[c][r] = g.Board[c][r];
  }
  deal.directions = gameMode == 1 ? Directions() : Directions::Hard(g.random);
  return deal;
}

namespace {

void CheckCell(Cell cell) {
  if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows) {
    throw std::invalid_argument("cell (" + std::to_string(cell.column) + ", " +
                                std::to_string(cell.row) + ") is off the board");
  }
}

void CheckBoard(const Board& board) {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (board[c][r] < 0 || board[c][r] >= kColours) {
        throw std::invalid_argument("the coin at (" + std::to_string(c) + ", " + std::to_string(r) +
                                    ") has colour " + std::to_string(board[c][r]) + ", not 0..7");
      }
    }
  }
}

inline int16_t Turn(int16_t colour) { return static_cast<int16_t>((colour + 1) & 7); }

}  // namespace

int ApplyClick(Board& board, int16_t direction, Cell cell) {
  CheckCell(cell);
  const int c = cell.column, r = cell.row;
  switch (direction) {
    case kUp:
      for (int i = r; i >= 0; --i) board[c][i] = Turn(board[c][i]);
      return r + 1;
    case kDown:
      for (int i = r; i < kRows; ++i) board[c][i] = Turn(board[c][i]);
      return kRows - r;
    case kLeft:
      for (int i = c; i >= 0; --i) board[i][r] = Turn(board[i][r]);
      return c + 1;
    case kRight:
      for (int i = c; i < kColumns; ++i) board[i][r] = Turn(board[i][r]);
      return kColumns - c;
    default:
      throw std::invalid_argument("direction " + std::to_string(direction) +
                                  " is not one of 1 up, 2 down, 3 left, 4 right");
  }
}

bool IsSolved(const Board& board) {
  for (const auto& column : board) {
    for (const int16_t colour : column) {
      if (colour != board[0][0]) return false;
    }
  }
  return true;
}

namespace {

// ---------------------------------------------------------------------------
// One line

constexpr int kMaxLine = kColumns;
constexpr int kNoCost = 1 << 20;

inline int Mod8(int v) { return v & 7; }

// The fewest clicks that give a line of n coins the values h (mod 8).
int LineCost(const int* h, int n) {
  std::array<int, 8> cost;
  cost.fill(kNoCost);
  cost[0] = 0;
  for (int i = 1; i < n; ++i) {
    const int d = Mod8(h[i] - h[i - 1]);
    if (d == 0) continue;
    std::array<int, 8> next;
    for (int q = 0; q < 8; ++q) {
      // d suffix clicks at i, or 8 - d prefix clicks at i - 1 (which turn
      // coin 0 too, so they count toward the level).
      next[q] = std::min(cost[q] + d, cost[Mod8(q - (8 - d))] + 8 - d);
    }
    cost = next;
  }
  int best = kNoCost;
  for (int q = 0; q < 8; ++q) best = std::min(best, cost[q] + Mod8(h[0] - q));
  return best;
}

// Clicks on one line: prefix[i] prefix clicks at i, suffix[i] suffix clicks.
struct LineClicks {
  std::array<int, kMaxLine> prefix{};
  std::array<int, kMaxLine> suffix{};
};

// Every pair (prefix count, suffix count) that clicks on a line can have
// while giving it h, up to `slack` clicks dearer than the cheapest, each with
// one way of doing it.
struct LineMixes {
  int minCost = 0;
  std::vector<std::pair<int, int>> counts;
  std::vector<LineClicks> clicks;
};

LineMixes Mixes(const int* h, int n, int slack) {
  LineMixes mixes;
  mixes.minCost = LineCost(h, n);
  const int limit = mixes.minCost + slack;

  struct State {
    int q, prefixes, suffixes, parent, p, s;
  };
  std::vector<std::vector<State>> steps(1);
  steps[0].push_back({0, 0, 0, -1, 0, 0});
  // The cheapest the boundaries from i on can cost.
  std::array<int, kMaxLine + 1> rest{};
  for (int i = n - 1; i >= 1; --i) {
    const int d = Mod8(h[i] - h[i - 1]);
    rest[i] = rest[i + 1] + std::min(d, 8 - d);
  }
  constexpr int kMaxCount = 128;
  std::vector<int> seen(8 * kMaxCount * kMaxCount, -1);
  for (int i = 1; i < n; ++i) {
    const int d = Mod8(h[i] - h[i - 1]);
    // (suffix clicks at i, prefix clicks at i - 1); one more of each turns
    // the whole line once more.
    std::array<std::pair<int, int>, 4> ways = {{{d, 0}, {0, 8 - d}, {d + 1, 1}, {1, 9 - d}}};
    const int wayCount = d == 0 ? 2 : 4;
    if (d == 0) ways[1] = {1, 1};
    std::vector<State> next;
    for (int index = 0; index < static_cast<int>(steps.back().size()); ++index) {
      const State& from = steps.back()[index];
      for (int w = 0; w < wayCount; ++w) {
        const auto [s, p] = ways[w];
        const State to{Mod8(from.q + p), from.prefixes + p, from.suffixes + s, index, p, s};
        if (to.prefixes + to.suffixes + rest[i + 1] > limit) continue;
        if (to.prefixes >= kMaxCount || to.suffixes >= kMaxCount) continue;
        const int key = (to.q * kMaxCount + to.prefixes) * kMaxCount + to.suffixes;
        if (seen[key] == i) continue;
        seen[key] = i;
        next.push_back(to);
      }
    }
    steps.push_back(std::move(next));
  }
  std::vector<char> have(kMaxCount * 2 * kMaxCount * 2, 0);
  for (int index = 0; index < static_cast<int>(steps.back().size()); ++index) {
    const State& end = steps.back()[index];
    const int level = Mod8(h[0] - end.q);
    for (int whole = level; whole <= level + 8; whole += 8) {
      if (end.prefixes + end.suffixes + whole > limit) break;
      for (int asPrefix = 0; asPrefix <= whole; ++asPrefix) {
        const int prefixes = end.prefixes + asPrefix;
        const int suffixes = end.suffixes + whole - asPrefix;
        char& mark = have[prefixes * kMaxCount * 2 + suffixes];
        if (mark) continue;
        mark = 1;
        LineClicks clicks;
        clicks.prefix[n - 1] += asPrefix;
        clicks.suffix[0] += whole - asPrefix;
        int at = index;
        for (int i = n - 1; i >= 1; --i) {
          const State& state = steps[i][at];
          clicks.suffix[i] += state.s;
          clicks.prefix[i - 1] += state.p;
          at = state.parent;
        }
        mixes.counts.emplace_back(prefixes, suffixes);
        mixes.clicks.push_back(clicks);
      }
    }
  }
  return mixes;
}

// ---------------------------------------------------------------------------
// The direction sequence's counts

constexpr int kMaxGame = 1200;

// counts[N][d]: clicks of direction d among the first N of the sequence.
std::vector<std::array<int, 5>> PrefixCounts(const Directions& directions, int length) {
  std::vector<std::array<int, 5>> counts(static_cast<std::size_t>(length) + 1);
  for (int k = 0; k < length; ++k) {
    counts[k + 1] = counts[k];
    ++counts[k + 1][directions.At(static_cast<std::size_t>(k))];
  }
  return counts;
}

// ---------------------------------------------------------------------------
// Balancing: the per-line mixes combined into the four direction counts.

constexpr int kMaxCount = 320;
using CountRow = std::bitset<kMaxCount>;
using CountTable = std::vector<CountRow>;  // [prefix total] -> suffix totals

struct Orientation {
  std::vector<LineMixes> lines;
  std::vector<CountTable> stages;  // stages[k]: reachable after k lines
};

void Combine(Orientation& o) {
  o.stages.assign(1, CountTable(kMaxCount));
  o.stages[0][0].set(0);
  for (const LineMixes& line : o.lines) {
    CountTable next(kMaxCount);
    const CountTable& from = o.stages.back();
    for (int a = 0; a < kMaxCount; ++a) {
      if (from[a].none()) continue;
      for (const auto& [p, s] : line.counts) {
        if (a + p < kMaxCount) next[a + p] |= from[a] << s;
      }
    }
    o.stages.push_back(std::move(next));
  }
}

// Which mix each line takes to reach (prefixes, suffixes) in total.
std::vector<int> Backtrack(const Orientation& o, int prefixes, int suffixes) {
  std::vector<int> chosen(o.lines.size());
  for (int k = static_cast<int>(o.lines.size()); k >= 1; --k) {
    const LineMixes& line = o.lines[k - 1];
    const CountTable& before = o.stages[k - 1];
    bool found = false;
    for (int m = 0; m < static_cast<int>(line.counts.size()) && !found; ++m) {
      const auto [p, s] = line.counts[m];
      if (p > prefixes || s > suffixes || !before[prefixes - p][suffixes - s]) continue;
      chosen[k - 1] = m;
      prefixes -= p;
      suffixes -= s;
      found = true;
    }
    if (!found) throw std::logic_error("solver: a balanced count has no way back");
  }
  return chosen;
}

// Eight clicks at one cell change nothing: counts may grow by eights.
bool ReachablePadded(const CountTable& table, int prefixes, int suffixes, int& padPrefixes,
                     int& padSuffixes) {
  for (int a = 0; a * 8 <= prefixes && a < 4; ++a) {
    for (int b = 0; b * 8 <= suffixes && b < 4; ++b) {
      if (prefixes - 8 * a < kMaxCount && suffixes - 8 * b < kMaxCount &&
          table[prefixes - 8 * a][suffixes - 8 * b]) {
        padPrefixes = 8 * a;
        padSuffixes = 8 * b;
        return true;
      }
    }
  }
  return false;
}

using Need = std::array<std::array<int, kRows>, kColumns>;

struct Plan {
  int length = kNoCost;
  // clicks[d]: the cells of the clicks of direction d, in the order to play.
  std::array<std::vector<Cell>, 5> clicks;
};

Plan Balance(const Need& vertical, const Need& horizontal,
             const std::vector<std::array<int, 5>>& counts, int slack) {
  Orientation columns, rows;
  for (int c = 0; c < kColumns; ++c) {
    columns.lines.push_back(Mixes(vertical[c].data(), kRows, slack));
  }
  for (int r = 0; r < kRows; ++r) {
    std::array<int, kColumns> h;
    for (int c = 0; c < kColumns; ++c) h[c] = horizontal[c][r];
    rows.lines.push_back(Mixes(h.data(), kColumns, slack));
  }
  Combine(columns);
  Combine(rows);
  int least = 0;
  for (const auto& line : columns.lines) least += line.minCost;
  for (const auto& line : rows.lines) least += line.minCost;

  Plan plan;
  for (int length = least; length < static_cast<int>(counts.size()); ++length) {
    const auto& n = counts[length];
    int padUp, padDown, padLeft, padRight;
    if (!ReachablePadded(columns.stages.back(), n[kUp], n[kDown], padUp, padDown) ||
        !ReachablePadded(rows.stages.back(), n[kLeft], n[kRight], padLeft, padRight)) {
      continue;
    }
    plan.length = length;
    const auto columnMix = Backtrack(columns, n[kUp] - padUp, n[kDown] - padDown);
    const auto rowMix = Backtrack(rows, n[kLeft] - padLeft, n[kRight] - padRight);
    for (int c = 0; c < kColumns; ++c) {
      const LineClicks& clicks = columns.lines[c].clicks[columnMix[c]];
      for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < clicks.prefix[r]; ++k) plan.clicks[kUp].push_back({c, r});
        for (int k = 0; k < clicks.suffix[r]; ++k) plan.clicks[kDown].push_back({c, r});
      }
    }
    for (int r = 0; r < kRows; ++r) {
      const LineClicks& clicks = rows.lines[r].clicks[rowMix[r]];
      for (int c = 0; c < kColumns; ++c) {
        for (int k = 0; k < clicks.prefix[c]; ++k) plan.clicks[kLeft].push_back({c, r});
        for (int k = 0; k < clicks.suffix[c]; ++k) plan.clicks[kRight].push_back({c, r});
      }
    }
    // Eight clicks of an edge coin that turns alone.
    for (int k = 0; k < padUp; ++k) plan.clicks[kUp].push_back({0, 0});
    for (int k = 0; k < padDown; ++k) plan.clicks[kDown].push_back({0, kRows - 1});
    for (int k = 0; k < padLeft; ++k) plan.clicks[kLeft].push_back({0, 0});
    for (int k = 0; k < padRight; ++k) plan.clicks[kRight].push_back({kColumns - 1, 0});
    return plan;
  }
  return plan;
}

// ---------------------------------------------------------------------------
// The search over the vertical part

// A small, fast generator of the search's own (not the game's) chances.
struct SplitMix {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

class Search {
 public:
  Search(const Need& need, const std::vector<std::array<int, 5>>& counts) : need_(need) {
    // The shortest game whose first N directions hold at least x vertical
    // (or horizontal) clicks.
    lengthForVertical_.assign(kMaxCount * 2, kNoCost);
    lengthForHorizontal_.assign(kMaxCount * 2, kNoCost);
    for (int n = static_cast<int>(counts.size()) - 1; n >= 0; --n) {
      const int v = counts[n][kUp] + counts[n][kDown];
      const int h = counts[n][kLeft] + counts[n][kRight];
      for (int x = 0; x <= v && x < kMaxCount * 2; ++x) lengthForVertical_[x] = n;
      for (int x = 0; x <= h && x < kMaxCount * 2; ++x) lengthForHorizontal_[x] = n;
    }
  }

  int Estimate(int verticalClicks, int horizontalClicks) const {
    if (verticalClicks >= kMaxCount * 2 || horizontalClicks >= kMaxCount * 2) return kNoCost;
    return std::max(lengthForVertical_[verticalClicks], lengthForHorizontal_[horizontalClicks]);
  }

  int Score() const {
    return 4 * Estimate(verticalTotal_, horizontalTotal_) + verticalTotal_ + horizontalTotal_;
  }

  void Start(const Need& vertical) {
    vertical_ = vertical;
    verticalTotal_ = horizontalTotal_ = 0;
    for (int c = 0; c < kColumns; ++c) verticalTotal_ += columnCost_[c] = ColumnCost(c);
    for (int r = 0; r < kRows; ++r) horizontalTotal_ += rowCost_[r] = RowCost(r);
  }

  // Simulated annealing; leaves the best vertical part it met.
  void Anneal(int64_t moves, SplitMix& random) {
    Need best = vertical_;
    int bestScore = Score();
    int score = bestScore;
    constexpr double kHot = 6.0, kCold = 0.3;
    for (int64_t move = 0; move < moves; ++move) {
      const double temperature =
          kHot * std::pow(kCold / kHot, static_cast<double>(move) / static_cast<double>(moves));
      const int c = random.Below(kColumns);
      const int r = random.Below(kRows);
      const int was = vertical_[c][r];
      vertical_[c][r] = Mod8(was + 1 + random.Below(7));
      const int column = ColumnCost(c);
      const int row = RowCost(r);
      const int verticalTotal = verticalTotal_ - columnCost_[c] + column;
      const int horizontalTotal = horizontalTotal_ - rowCost_[r] + row;
      const int candidate =
          4 * Estimate(verticalTotal, horizontalTotal) + verticalTotal + horizontalTotal;
      const int delta = candidate - score;
      if (delta <= 0 || random.Unit() < std::exp(-delta / temperature)) {
        columnCost_[c] = column;
        rowCost_[r] = row;
        verticalTotal_ = verticalTotal;
        horizontalTotal_ = horizontalTotal;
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

  const Need& Vertical() const { return vertical_; }
  Need Horizontal() const {
    Need h;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) h[c][r] = Mod8(need_[c][r] - vertical_[c][r]);
    }
    return h;
  }

 private:
  int ColumnCost(int c) const { return LineCost(vertical_[c].data(), kRows); }
  int RowCost(int r) const {
    std::array<int, kColumns> h;
    for (int c = 0; c < kColumns; ++c) h[c] = Mod8(need_[c][r] - vertical_[c][r]);
    return LineCost(h.data(), kColumns);
  }

  Need need_;
  Need vertical_{};
  std::array<int, kColumns> columnCost_{};
  std::array<int, kRows> rowCost_{};
  int verticalTotal_ = 0;
  int horizontalTotal_ = 0;
  std::vector<int> lengthForVertical_;
  std::vector<int> lengthForHorizontal_;
};

// ---------------------------------------------------------------------------
// Playing a plan, and short games tried outright

// Lays the plan's clicks along the direction sequence and plays them; the
// game ends at the first click that leaves one colour.
std::vector<Cell> Play(Board board, const Plan& plan, const Directions& directions) {
  std::vector<Cell> game;
  std::array<std::size_t, 5> next{};
  for (int k = 0; k < plan.length; ++k) {
    const int16_t d = directions.At(static_cast<std::size_t>(k));
    const auto& list = plan.clicks[d];
    if (next[d] >= list.size()) throw std::logic_error("solver: a plan is short of clicks");
    const Cell cell = list[next[d]++];
    ApplyClick(board, d, cell);
    game.push_back(cell);
    if (IsSolved(board)) return game;
  }
  throw std::logic_error("solver: a plan does not win");
}

// The first game, in the order of cells, of at most `depth` clicks that wins;
// empty when there is none.
bool ShortGame(const Board& board, const Directions& directions, int depth,
               std::vector<Cell>& game) {
  if (depth == 0) return false;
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

// ---------------------------------------------------------------------------
// The bound

// The largest total weight of inner corners no two of which are neighbours
// on the corner grid: the grid is bipartite, so it is the total weight less a
// minimum vertex cover, which is a minimum cut (source to the corners of
// even c + r, those to their neighbours without limit, odd ones to the sink).
int CornerBound(const Board& board) {
  constexpr int kCornerColumns = kColumns - 1, kCornerRows = kRows - 1;
  constexpr int kCorners = kCornerColumns * kCornerRows;
  std::array<int, kCorners> weight{};
  int total = 0;
  for (int c = 1; c < kColumns; ++c) {
    for (int r = 1; r < kRows; ++r) {
      const int g = Mod8(board[c][r] - board[c - 1][r] - board[c][r - 1] + board[c - 1][r - 1]);
      weight[(c - 1) * kCornerRows + (r - 1)] = std::min(g, 8 - g);
      total += std::min(g, 8 - g);
    }
  }
  // Edmonds-Karp on a small graph: source, corners, sink.
  const int source = kCorners, sink = kCorners + 1, nodes = kCorners + 2;
  std::vector<std::vector<int>> capacity(nodes, std::vector<int>(nodes, 0));
  std::vector<std::vector<int>> adjacent(nodes);
  const auto link = [&](int from, int to, int cap) {
    if (capacity[from][to] == 0 && capacity[to][from] == 0) {
      adjacent[from].push_back(to);
      adjacent[to].push_back(from);
    }
    capacity[from][to] += cap;
  };
  for (int c = 0; c < kCornerColumns; ++c) {
    for (int r = 0; r < kCornerRows; ++r) {
      const int v = c * kCornerRows + r;
      if ((c + r) % 2 == 0) {
        link(source, v, weight[v]);
        const int neighbours[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& [nc, nr] : neighbours) {
          if (nc >= 0 && nc < kCornerColumns && nr >= 0 && nr < kCornerRows) {
            link(v, nc * kCornerRows + nr, 1 << 16);
          }
        }
      } else {
        link(v, sink, weight[v]);
      }
    }
  }
  int flow = 0;
  for (;;) {
    std::vector<int> parent(nodes, -1);
    parent[source] = source;
    std::queue<int> frontier;
    frontier.push(source);
    while (!frontier.empty() && parent[sink] < 0) {
      const int u = frontier.front();
      frontier.pop();
      for (const int v : adjacent[u]) {
        if (parent[v] < 0 && capacity[u][v] > 0) {
          parent[v] = u;
          frontier.push(v);
        }
      }
    }
    if (parent[sink] < 0) break;
    int push = INT_MAX;
    for (int v = sink; v != source; v = parent[v]) push = std::min(push, capacity[parent[v]][v]);
    for (int v = sink; v != source; v = parent[v]) {
      capacity[parent[v]][v] -= push;
      capacity[v][parent[v]] += push;
    }
    flow += push;
  }
  return total - flow;
}

uint64_t BoardSeed(const Board& board) {
  uint64_t seed = 0x5E55A10ull;
  for (const auto& column : board) {
    for (const int16_t colour : column) seed = seed * 131 + static_cast<uint64_t>(colour);
  }
  return seed;
}

}  // namespace

Solution Solve(const Board& board, const Directions& directions, const Effort& effort) {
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
  SplitMix random{BoardSeed(board)};
  Plan best;
  for (int target = 0; target < kColours; ++target) {
    Need need;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) need[c][r] = Mod8(target - board[c][r]);
    }
    Search search(need, counts);
    Need start{};
    search.Start(start);
    search.Anneal(effort.moves, random);
    Plan plan = Balance(search.Vertical(), search.Horizontal(), counts, 12);
    if (plan.length < best.length) best = std::move(plan);
  }
  if (best.length == kNoCost) throw std::logic_error("solver: no plan fits the directions");
  solution.clicks = Play(board, best, directions);
  solution.bound = std::max({effort.shortGameDepth + 1, CornerBound(board), 1});
  return solution;
}

Cell Hint(const Board& current, const Directions& directions, int clicksSoFar) {
  CheckBoard(current);
  if (clicksSoFar < 0) throw std::invalid_argument("a game cannot have made fewer than 0 clicks");
  if (IsSolved(current)) throw std::invalid_argument("the board is already one colour");
  Effort quick;
  quick.moves = 20000;
  quick.shortGameDepth = 1;
  return Solve(current, directions.From(static_cast<std::size_t>(clicksSoFar)), quick).clicks[0];
}

}  // namespace solver
