// Balancing. The counts of the four directions must be those of the first
// N directions of the sequence, so the per-line mixes of prefix and suffix
// counts are combined (a subset sum over columns for up/down, over rows for
// left/right; eight clicks at one cell change nothing and pad a count) and N
// is the first length whose four counts are all reachable. The clicks are
// then laid out along the sequence, each direction's clicks in turn.
#include "solver/balance.h"

#include <stdexcept>

namespace solver::detail {

namespace {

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

}  // namespace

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

}  // namespace solver::detail
