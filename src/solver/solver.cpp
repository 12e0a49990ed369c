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
// at a time, most often to match a neighbour (its column value, or its row
// value), which leaves a boundary without clicks. Each line keeps its
// programme both ways, so a change is priced at its two boundaries alone;
// and every 200 changes a whole row (or column) is re-solved exactly for the
// columns (rows) as they stand. The score is the first game length N whose
// direction counts can take the lines' clicks: N's vertical and horizontal
// counts must hold them, and the clicks to spare must be able to lean the
// lines (each line knows how far its cheapest ways lean, prefix less suffix
// clicks) to N's counts of up against down and left against right. The best
// split then goes to an exact balance: the counts of the four directions
// must be those of the first N directions of the sequence, so the per-line
// mixes of prefix and suffix counts are combined (a subset sum over columns
// for up/down, over rows for left/right; eight clicks at one cell change
// nothing and pad a count) and N is the first length whose four counts are
// all reachable. The clicks are then laid out along the sequence, each
// direction's clicks in turn, and the game is played on a copy of the board;
// it ends at the first click that leaves one colour, which can only be
// earlier than planned. Each target colour is searched from several seeds
// (Effort::seeds), every search a job of its own for any of the threads,
// drawing on its own generator seeded by the board, the colour and the seed;
// the par is the shortest game, the first in the order of the jobs among
// equals, so a board has the same par on every run, machine and number of
// threads. The searches of one seed differ by many clicks, and four seeds
// gave more than four times the moves.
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
// is found exactly as a minimum cut. Small clusters of corners (pairs,
// threes, squares) can do better than their corners one by one, since a
// click that helps one corner of a pair may harm the other: clusters with no
// edge between them, each costing at least the fewest clicks that settle it
// alone, give a second bound: an annealing looks for a good packing
// (ClusterBound), starting from the corners the cut chose (single corners
// are clusters too) and cool from the start, so that it never gives less
// than the cut and on most boards gives a little more. Beside them, every
// game of up to Effort::shortGameDepth clicks is tried outright, so a board
// won in so few clicks gets its exact par, and any other a bound one more
// than that depth. Where the build has COIN-OR CLP, the relaxation of the
// exact model (exact_model.h: clusters of up to four points of the whole
// grid's second differences, edges included, and the direction counts) is
// the last word; it runs on a thread of its own beside the search.
#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "game/game.h"
#include "pc/machine.h"
#include "platform/numbers.h"
#include "solver/exact_model.h"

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

// The cheapest clicks for a line, and how far they can lean: the least and
// the most prefix clicks less suffix clicks among the cheapest ways.
struct LineShape {
  int cost = 0;
  int lean_lo = 0;
  int lean_hi = 0;
};

LineShape Shape(const int* h, int n) {
  // Indexed by q, the prefix clicks so far modulo 8, and twice over, so that
  // q + d needs no wrapping: the loops below run straight and vectorise.
  constexpr int kFar = 1 << 16;
  alignas(32) std::array<int, 16> cost, lo, hi;
  cost.fill(kNoCost);
  lo.fill(kFar);
  hi.fill(-kFar);
  cost[0] = cost[8] = 0;
  lo[0] = lo[8] = hi[0] = hi[8] = 0;
  for (int i = 1; i < n; ++i) {
    const int d = Mod8(h[i] - h[i - 1]);
    if (d == 0) continue;
    alignas(32) std::array<int, 8> nextCost, nextLo, nextHi;
    for (int q = 0; q < 8; ++q) {
      // To q: d suffix clicks from q, or 8 - d prefix clicks from q + d.
      const int viaSuffix = cost[q] + d;
      const int viaPrefix = cost[q + d] + 8 - d;
      const int best = std::min(viaSuffix, viaPrefix);
      nextCost[q] = best;
      nextLo[q] = std::min(viaSuffix == best ? lo[q] - d : kFar,
                           viaPrefix == best ? lo[q + d] + 8 - d : kFar);
      nextHi[q] = std::max(viaSuffix == best ? hi[q] - d : -kFar,
                           viaPrefix == best ? hi[q + d] + 8 - d : -kFar);
    }
    for (int q = 0; q < 8; ++q) {
      cost[q] = cost[q + 8] = nextCost[q];
      lo[q] = lo[q + 8] = nextLo[q];
      hi[q] = hi[q + 8] = nextHi[q];
    }
  }
  LineShape shape{kNoCost, kFar, -kFar};
  for (int q = 0; q < 8; ++q) {
    // The level clicks may be prefix or suffix clicks, as the lean needs.
    const int level = Mod8(h[0] - q);
    const int total = cost[q] + level;
    if (total < shape.cost) {
      shape = {total, lo[q] - level, hi[q] + level};
    } else if (total == shape.cost) {
      shape.lean_lo = std::min(shape.lean_lo, lo[q] - level);
      shape.lean_hi = std::max(shape.lean_hi, hi[q] + level);
    }
  }
  return shape;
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
  // No state holds more clicks than the limit: the tables of states seen
  // (the last step each was reached at) and of pairs had need no more room.
  const int counted = std::clamp(limit + 1, 1, kMaxCount);
  std::vector<uint8_t> seen(static_cast<std::size_t>(8 * counted * counted), 0);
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
        if (to.prefixes >= counted || to.suffixes >= counted) continue;
        const int key = (to.q * counted + to.prefixes) * counted + to.suffixes;
        if (seen[key] == i) continue;
        seen[key] = static_cast<uint8_t>(i);
        next.push_back(to);
      }
    }
    steps.push_back(std::move(next));
  }
  const int paired = std::clamp(limit + 1, 1, kMaxCount * 2);
  std::vector<char> have(static_cast<std::size_t>(paired * paired), 0);
  for (int index = 0; index < static_cast<int>(steps.back().size()); ++index) {
    const State& end = steps.back()[index];
    const int level = Mod8(h[0] - end.q);
    for (int whole = level; whole <= level + 8; whole += 8) {
      if (end.prefixes + end.suffixes + whole > limit) break;
      for (int asPrefix = 0; asPrefix <= whole; ++asPrefix) {
        const int prefixes = end.prefixes + asPrefix;
        const int suffixes = end.suffixes + whole - asPrefix;
        char& mark = have[prefixes * paired + suffixes];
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

// The tables up to `cap` prefix clicks (suffix counts beyond it are kept but
// never asked for): rows for no more prefix totals than that, so the first,
// small tables stay small.
void Combine(Orientation& o, int cap) {
  const auto rows = static_cast<std::size_t>(cap);
  o.stages.clear();
  o.stages.reserve(o.lines.size() + 1);
  o.stages.emplace_back(rows);
  o.stages[0][0].set(0);
  for (const LineMixes& line : o.lines) {
    CountTable next(rows);
    const CountTable& from = o.stages.back();
    for (int a = 0; a < cap; ++a) {
      if (from[a].none()) continue;
      for (const auto& [p, s] : line.counts) {
        if (a + p < cap && s < cap) next[a + p] |= from[a] << s;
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
      if (prefixes - 8 * a < static_cast<int>(table.size()) && suffixes - 8 * b < kMaxCount &&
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
  int least = 0;
  for (const auto& line : columns.lines) least += line.minCost;
  for (const auto& line : rows.lines) least += line.minCost;

  Plan plan;
  const int longest = static_cast<int>(counts.size()) - 1;
  // A game this much longer than the lines' cheapest clicks is found by the
  // first, small tables; the whole tables are the fallback.
  constexpr int kLikelyExtra = 64, kPadding = 3 * 8;
  const int likely = std::min(longest, least + kLikelyExtra);
  int cap = 0;
  for (int d = kUp; d <= kRight; ++d) cap = std::max(cap, counts[likely][d] + kPadding + 1);
  int length = least;
  bool found = false;
  int padUp = 0, padDown = 0, padLeft = 0, padRight = 0;
  for (const bool small : {true, false}) {
    // Small tables that held everything leave nothing for the whole ones.
    if (found || (!small && cap >= kMaxCount)) break;
    Combine(columns, small ? std::min(cap, kMaxCount) : kMaxCount);
    Combine(rows, small ? std::min(cap, kMaxCount) : kMaxCount);
    const int last = small ? likely : longest;
    for (length = least; length <= last && !found; ++length) {
      const auto& n = counts[length];
      found = ReachablePadded(columns.stages.back(), n[kUp], n[kDown], padUp, padDown) &&
              ReachablePadded(rows.stages.back(), n[kLeft], n[kRight], padLeft, padRight);
    }
  }
  if (!found) return plan;
  --length;
  {
    const auto& n = counts[length];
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

// The cheapest values for one line of n coins when coin i's value v also
// costs price[i][v] (what the crossing lines pay for it): the same programme
// as LineCost with the coin's value in the state. Writes the values.
int PricedLine(int n, const std::array<std::array<int, 8>, kMaxLine>& price, int* chosen) {
  std::array<int, 64> cost;
  cost.fill(kNoCost);
  std::array<std::array<uint8_t, 64>, kMaxLine> from{};
  // State h * 8 + owed: the coin's value h, and the level clicks still owed
  // (the first coin's value less the prefix clicks so far, modulo 8).
  for (int h = 0; h < 8; ++h) cost[h * 8 + h] = price[0][h];
  for (int i = 1; i < n; ++i) {
    std::array<int, 64> next;
    next.fill(kNoCost);
    for (int was = 0; was < 8; ++was) {
      for (int owed = 0; owed < 8; ++owed) {
        const int base = cost[was * 8 + owed];
        if (base >= kNoCost) continue;
        const auto origin = static_cast<uint8_t>(was * 8 + owed);
        for (int h = 0; h < 8; ++h) {
          const int d = Mod8(h - was);
          const int keep = h * 8 + owed;
          if (base + d < next[keep]) {
            next[keep] = base + d;
            from[i][keep] = origin;
          }
          if (d != 0) {
            const int less = h * 8 + Mod8(owed + d);
            if (base + 8 - d < next[less]) {
              next[less] = base + 8 - d;
              from[i][less] = origin;
            }
          }
        }
      }
    }
    for (int h = 0; h < 8; ++h) {
      for (int owed = 0; owed < 8; ++owed) next[h * 8 + owed] += price[i][h];
    }
    cost = next;
  }
  int best = kNoCost, at = 0;
  for (int state = 0; state < 64; ++state) {
    if (cost[state] + (state & 7) < best) {
      best = cost[state] + (state & 7);
      at = state;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    chosen[i] = at / 8;
    if (i > 0) at = from[i][at];
  }
  return best;
}

// The search's settings, found by trial on the benchmark's boards.
// Temperatures in units of the score: four per click of game length, one
// per click of the lines.
constexpr double kHot = 8.0;
constexpr double kCold = 1.5;
constexpr int kCopyShare_percent = 80;

// One line's programme kept both ways, so that a change of one coin (not
// the first, whose value sets the level) is priced from the two boundaries
// it touches alone: forward[i] holds the cheapest ways over boundaries 1..i
// for each q (prefix clicks modulo 8), backward[i] the cheapest completions
// after boundary i, level clicks included.
class LineCache {
 public:
  void Build(const int* h, int n) {
    n_ = n;
    for (int i = 0; i < n; ++i) h_[i] = h[i];
    Ways start;
    start.cost.fill(kNoCost);
    start.lo.fill(kFar);
    start.hi.fill(-kFar);
    start.cost[0] = start.lo[0] = start.hi[0] = 0;
    forward_[0] = start;
    for (int i = 1; i < n; ++i) forward_[i] = Forward(forward_[i - 1], Mod8(h_[i] - h_[i - 1]));
    Ways& last = backward_[n - 1];
    for (int q = 0; q < 8; ++q) {
      const int level = Mod8(h_[0] - q);
      last.cost[q] = level;
      last.lo[q] = -level;
      last.hi[q] = level;
    }
    for (int i = n - 1; i >= 1; --i) {
      backward_[i - 1] = Backward(backward_[i], Mod8(h_[i] - h_[i - 1]));
    }
    shape_ = Join(forward_[n - 1], backward_[n - 1]);
  }

  const LineShape& Current() const { return shape_; }

  // The line's shape with coin p (1..n-1) at value v.
  LineShape With(int p, int v) const {
    Ways ways = Forward(forward_[p - 1], Mod8(v - h_[p - 1]));
    if (p + 1 < n_) {
      ways = Forward(ways, Mod8(h_[p + 1] - v));
      return Join(ways, backward_[p + 1]);
    }
    return Join(ways, backward_[p]);
  }

 private:
  static constexpr int kFar = 1 << 16;
  struct Ways {
    std::array<int, 8> cost, lo, hi;
  };

  static Ways Forward(const Ways& from, int d) {
    if (d == 0) return from;
    Ways to;
    for (int q = 0; q < 8; ++q) {
      // To q: d suffix clicks from q, or 8 - d prefix clicks from q + d.
      const int p = (q + d) & 7;
      const int viaSuffix = from.cost[q] + d;
      const int viaPrefix = from.cost[p] + 8 - d;
      const int best = std::min(viaSuffix, viaPrefix);
      to.cost[q] = best;
      to.lo[q] = std::min(viaSuffix == best ? from.lo[q] - d : kFar,
                          viaPrefix == best ? from.lo[p] + 8 - d : kFar);
      to.hi[q] = std::max(viaSuffix == best ? from.hi[q] - d : -kFar,
                          viaPrefix == best ? from.hi[p] + 8 - d : -kFar);
    }
    return to;
  }

  static Ways Backward(const Ways& after, int d) {
    if (d == 0) return after;
    Ways before;
    for (int q = 0; q < 8; ++q) {
      // From q: d suffix clicks stay at q, 8 - d prefix clicks go to q - d.
      const int p = (q - d) & 7;
      const int viaSuffix = after.cost[q] + d;
      const int viaPrefix = after.cost[p] + 8 - d;
      const int best = std::min(viaSuffix, viaPrefix);
      before.cost[q] = best;
      before.lo[q] = std::min(viaSuffix == best ? after.lo[q] - d : kFar,
                              viaPrefix == best ? after.lo[p] + 8 - d : kFar);
      before.hi[q] = std::max(viaSuffix == best ? after.hi[q] - d : -kFar,
                              viaPrefix == best ? after.hi[p] + 8 - d : -kFar);
    }
    return before;
  }

  static LineShape Join(const Ways& forward, const Ways& backward) {
    LineShape shape{kNoCost, kFar, -kFar};
    for (int q = 0; q < 8; ++q) {
      const int total = forward.cost[q] + backward.cost[q];
      if (total < shape.cost) {
        shape = {total, forward.lo[q] + backward.lo[q], forward.hi[q] + backward.hi[q]};
      } else if (total == shape.cost) {
        shape.lean_lo = std::min(shape.lean_lo, forward.lo[q] + backward.lo[q]);
        shape.lean_hi = std::max(shape.lean_hi, forward.hi[q] + backward.hi[q]);
      }
    }
    return shape;
  }

  int n_ = 0;
  std::array<int, kMaxLine> h_{};
  std::array<Ways, kMaxLine> forward_{}, backward_{};
  LineShape shape_{};
};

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
  if (depth <= 0) return false;
  // A click changes the second difference at two inner corners at most (see
  // the bound below): more than that many unsettled corners need more clicks.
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

// ---------------------------------------------------------------------------
// The bound

// A set of inner corners, column by column.
using CornerSet = std::array<bool, (kColumns - 1) * (kRows - 1)>;

// The largest total weight of inner corners no two of which are neighbours
// on the corner grid: the grid is bipartite, so it is the total weight less a
// minimum vertex cover, which is a minimum cut (source to the corners of
// even c + r, those to their neighbours without limit, odd ones to the sink).
// Marks the corners of one such set in `chosen`.
int CornerBound(const Board& board, CornerSet& chosen) {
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
  // What the source still reaches: even corners there and odd ones not there
  // are the set (the rest is the cover the cut cuts).
  std::vector<bool> reached(nodes, false);
  std::queue<int> frontier;
  frontier.push(source);
  reached[source] = true;
  while (!frontier.empty()) {
    const int u = frontier.front();
    frontier.pop();
    for (const int v : adjacent[u]) {
      if (!reached[v] && capacity[u][v] > 0) {
        reached[v] = true;
        frontier.push(v);
      }
    }
  }
  for (int c = 0; c < kCornerColumns; ++c) {
    for (int r = 0; r < kCornerRows; ++r) {
      const int v = c * kCornerRows + r;
      chosen[v] = weight[v] > 0 && ((c + r) % 2 == 0) == reached[v];
    }
  }
  return total - flow;
}

constexpr int kBalanceSlack = 12;
constexpr int kHintBalanceSlack = 6;

// Clusters of inner corners packed apart: a stronger form of the bound above.
// Take small connected clusters of corners, no two of them neighbours or
// sharing a corner. A click changes at most two neighbouring corners, so it
// reaches one cluster at most, and the clicks number at least the sum over
// the clusters of the fewest clicks that settle each one alone: clicks on
// its inner edges (each adding t at one end and taking t at the other) and
// clicks that reach just one of its corners. Any such packing is a bound; a
// short annealing looks for a better one, starting from the corners that
// CornerBound chose (single corners are clusters too), so that it never
// gives less.
int ClusterBound(const Board& board, uint64_t seed, const CornerSet& start) {
  constexpr int kCornerColumns = kColumns - 1, kCornerRows = kRows - 1;
  constexpr int kCorners = kCornerColumns * kCornerRows;
  std::array<int, kCorners> need{};
  for (int c = 1; c < kColumns; ++c) {
    for (int r = 1; r < kRows; ++r) {
      need[(c - 1) * kCornerRows + (r - 1)] =
          Mod8(board[c][r] - board[c - 1][r] - board[c][r - 1] + board[c - 1][r - 1]);
    }
  }
  const auto id = [](int c, int r) { return c * kCornerRows + r; };
  const auto cost = [](int v) { return std::min(Mod8(v), 8 - Mod8(v)); };

  struct Cluster {
    std::vector<int> corners;
    std::vector<std::pair<int, int>> edges;  // (first, second): +t at first, -t at second
    int weight = 0;
  };
  std::vector<Cluster> clusters;
  const auto settle = [&](Cluster& k) {
    const int edges = static_cast<int>(k.edges.size());
    int best = kNoCost;
    std::vector<int> t(static_cast<std::size_t>(edges), 0);
    for (int code = 0; code < (1 << (3 * edges)); ++code) {
      int total = 0;
      std::array<int, kCorners> net{};
      for (int e = 0; e < edges; ++e) {
        const int value = (code >> (3 * e)) & 7;
        total += cost(value);
        net[k.edges[e].first] += value;
        net[k.edges[e].second] -= value;
      }
      for (const int v : k.corners) total += cost(need[v] + net[v]);
      best = std::min(best, total);
    }
    k.weight = best;
  };
  const auto inside = [](int c, int r) {
    return c >= 0 && c < kCornerColumns && r >= 0 && r < kCornerRows;
  };
  // Singles, pairs, straight and bent threes, and squares of four. (Shapes
  // of four in a row, an L, a T or an S gave next to nothing on the
  // benchmark's boards, at twice the time.)
  const int shapes[][4][2] = {
      {{0, 0}, {9, 9}, {9, 9}, {9, 9}}, {{0, 0}, {1, 0}, {9, 9}, {9, 9}},
      {{0, 0}, {0, 1}, {9, 9}, {9, 9}}, {{0, 0}, {1, 0}, {2, 0}, {9, 9}},
      {{0, 0}, {0, 1}, {0, 2}, {9, 9}}, {{0, 0}, {1, 0}, {0, 1}, {9, 9}},
      {{0, 0}, {1, 0}, {1, 1}, {9, 9}}, {{0, 0}, {0, 1}, {1, 1}, {9, 9}},
      {{1, 0}, {0, 1}, {1, 1}, {9, 9}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
  };
  for (const auto& shape : shapes) {
    for (int c = 0; c < kCornerColumns; ++c) {
      for (int r = 0; r < kCornerRows; ++r) {
        Cluster k;
        bool fits = true;
        for (const auto& [dc, dr] : shape) {
          if (dc == 9) break;
          fits = fits && inside(c + dc, r + dr);
          if (fits) k.corners.push_back(id(c + dc, r + dr));
        }
        if (!fits) continue;
        for (const int a : k.corners) {
          for (const int b : k.corners) {
            const int ac = a / kCornerRows, ar = a % kCornerRows;
            const int bc = b / kCornerRows, br = b % kCornerRows;
            if ((bc == ac + 1 && br == ar) || (bc == ac && br == ar + 1))
              k.edges.emplace_back(a, b);
          }
        }
        settle(k);
        if (k.weight > 0) clusters.push_back(std::move(k));
      }
    }
  }
  // The corners a cluster keeps to itself: its own and their neighbours.
  std::vector<std::vector<int>> halo(clusters.size());
  for (std::size_t k = 0; k < clusters.size(); ++k) {
    std::array<bool, kCorners> in{};
    for (const int v : clusters[k].corners) {
      const int c = v / kCornerRows, r = v % kCornerRows;
      in[v] = true;
      const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
      for (const auto& [nc, nr] : around) {
        if (inside(nc, nr)) in[id(nc, nr)] = true;
      }
    }
    for (int v = 0; v < kCorners; ++v) {
      if (in[v]) halo[k].push_back(v);
    }
  }
  if (clusters.empty()) return 0;

  std::array<int, kCorners> owner;
  owner.fill(-1);
  int total = 0;
  // Single corners come first among the clusters, in the order of corners.
  for (std::size_t k = 0; k < clusters.size() && clusters[k].corners.size() == 1; ++k) {
    const int v = clusters[k].corners[0];
    if (start[v]) {
      owner[v] = static_cast<int>(k);
      total += clusters[k].weight;
    }
  }
  int best = total;
  SplitMix random{seed};
  // Cool from the start: the packing begins at the corner bound's best.
  constexpr int kMoves = 160000;
  double temperature = 0.2;
  const double cooling = std::pow(0.05 / 0.2, 1.0 / kMoves);
  std::vector<int> clash;
  for (int move = 0; move < kMoves; ++move, temperature *= cooling) {
    const int k = random.Below(static_cast<int>(clusters.size()));
    clash.clear();
    bool already = false;
    for (const int v : halo[k]) {
      const int o = owner[v];
      if (o == k) already = true;
      if (o >= 0 && o != k && std::find(clash.begin(), clash.end(), o) == clash.end()) {
        clash.push_back(o);
      }
    }
    if (already) continue;
    int delta = clusters[k].weight;
    for (const int o : clash) delta -= clusters[o].weight;
    if (delta < 0 && random.Unit() >= std::exp(delta / temperature)) continue;
    for (const int o : clash) {
      for (const int v : clusters[o].corners) owner[v] = -1;
    }
    for (const int v : clusters[k].corners) owner[v] = k;
    total += delta;
    best = std::max(best, total);
  }
  return best;
}

uint64_t BoardSeed(const Board& board) {
  uint64_t seed = 0x5E55A10ull;
  for (const auto& column : board) {
    for (const int16_t colour : column) seed = seed * 131 + static_cast<uint64_t>(colour);
  }
  return seed;
}

}  // namespace

namespace {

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

// The number of threads a search may use: as asked, else the machine's, and
// one where the build has no threads.
int ThreadCount(int asked, int jobs) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)asked;
  (void)jobs;
  return 1;
#else
  const int machine = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(asked > 0 ? asked : std::max(machine, 1), 1, std::max(jobs, 1));
#endif
}

// The lock of what the jobs share. Without threads there is nothing to
// exclude, and std::mutex's error path (a message formatted by snprintf)
// would be most of the C library in the page's solver.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
struct JobsMutex {
  void lock() {}
  void unlock() {}
};
#else
using JobsMutex = std::mutex;
#endif

// Runs job(0) .. job(jobs - 1) on `threads` threads, in order of index as
// threads come free. Fewer threads than asked when the system gives no more
// (a thread needs memory for its stack): the jobs and so the answer are the
// same. A job that throws stops the rest from starting, and its exception
// comes out here once every thread has ended.
void RunJobs(int jobs, int threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  JobsMutex failedMutex;
  std::exception_ptr failed;
  const auto work = [&]() {
    try {
      for (int k = next++; k < jobs; k = next++) job(k);
    } catch (...) {
      next = jobs;
      const std::lock_guard lock(failedMutex);
      if (!failed) failed = std::current_exception();
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)threads;
  work();
#else
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
#endif
  if (failed) std::rethrow_exception(failed);
}

// The bound: the best of the packings of corners and clusters, the games
// too short to have been missed, and the exact model's relaxation.
int Bound(const Board& board, const std::vector<std::array<int, 5>>& counts, const Effort& effort) {
  CornerSet corners{};
  const int cornerBound = CornerBound(board, corners);
  const int packed = std::max(
      {effort.shortGameDepth + 1, cornerBound, ClusterBound(board, BoardSeed(board), corners), 1});
#if TESSARO_HAS_CLP
  return exact::RelaxationBound(exact::BuildModel(exact::GridOf(board)), counts, packed);
#else
  // No linear solver, no relaxation (exact::HaveRelaxation): nothing of the
  // exact model is linked in for it.
  (void)counts;
  return packed;
#endif
}

// The search for par: every target colour from several seeds of its own,
// each search a job for any thread. The searches never share a generator
// and the best plan is the shortest, the first in the order of colours and
// seeds among equals, so par does not depend on the threads or the order
// in which they finish.
std::vector<Cell> SearchAll(const Board& board, const Directions& directions,
                            const std::vector<std::array<int, 5>>& counts, const Effort& effort,
                            const Progress& progress) {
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
  for (std::vector<Cell>& game : games) {
    if (!game.empty() && (best.empty() || game.size() < best.size())) best = std::move(game);
  }
  if (best.empty()) throw std::logic_error("solver: no plan fits the directions");
  return best;
}

// The search, and with `prove` the bound; a hint needs no bound.
Solution SolveGame(const Board& board, const Directions& directions, const Effort& effort,
                   bool prove, const Progress& progress = {}) {
  Solution solution;
  if (IsSolved(board)) return solution;

  std::vector<Cell> shortGame;
  if (ShortGame(board, directions, effort.shortGameDepth, shortGame)) {
    solution.clicks = shortGame;
    solution.bound = solution.Par();
    return solution;
  }

  const auto counts = PrefixCounts(directions, kMaxGame);
  if (prove) {
    int bound = 0;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the search, then the bound.
    solution.clicks = SearchAll(board, directions, counts, effort, progress);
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
        solution.clicks = SearchAll(board, directions, counts, effort, progress);
      } catch (...) {
        proving->join();
        throw;
      }
      proving->join();
      if (failed) std::rethrow_exception(failed);
    } else {
      solution.clicks = SearchAll(board, directions, counts, effort, progress);
      bound = Bound(board, counts, effort);
    }
#endif
    solution.bound = std::min(bound, solution.Par());
  } else {
    // A hint takes one search per colour and the nearer mixes only: it must
    // answer at once.
    SplitMix random{BoardSeed(board)};
    Plan best;
    for (int target = 0; target < kColours; ++target) {
      Plan plan = SearchColour(board, target, counts, effort.moves, random, kHintBalanceSlack);
      if (plan.length < best.length) best = std::move(plan);
    }
    if (best.length == kNoCost) throw std::logic_error("solver: no plan fits the directions");
    solution.clicks = Play(board, best, directions);
  }
  return solution;
}

}  // namespace

Solution Solve(const Board& board, const Directions& directions, const Effort& effort,
               const Progress& progress) {
  CheckBoard(board);
  return SolveGame(board, directions, effort, true, progress);
}

std::vector<Cell> HintGame(const Board& current, const Directions& directions, int clicksSoFar) {
  CheckBoard(current);
  if (clicksSoFar < 0) throw std::invalid_argument("a game cannot have made fewer than 0 clicks");
  // The game counts its clicks in a 16-bit integer.
  if (clicksSoFar > INT16_MAX) {
    throw std::invalid_argument("a game cannot have made more than 32767 clicks");
  }
  if (IsSolved(current)) throw std::invalid_argument("the board is already one colour");
  Effort quick;
  quick.moves = 6000;
  quick.shortGameDepth = 3;
  return SolveGame(current, directions.From(static_cast<std::size_t>(clicksSoFar)), quick, false)
      .clicks;
}

Cell Hint(const Board& current, const Directions& directions, int clicksSoFar) {
  return HintGame(current, directions, clicksSoFar).front();
}

}  // namespace solver
