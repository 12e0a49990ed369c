// One line of coins. On a line of n coins a "prefix" click at i turns coins
// 0..i (up in a column, left in a row), a "suffix" click at i turns i..n-1.
// Between coins i-1 and i the values h differ by d = h(i) - h(i-1); only
// suffix clicks at i and prefix clicks at i-1 change that difference, so the
// boundary costs d suffix clicks or 8 - d prefix clicks. What is left is the
// level of the whole line, set by clicks that turn all of it (a prefix at
// n-1 or a suffix at 0), 0..7 of them. A dynamic programme over the
// boundaries, keeping the prefix clicks modulo 8, gives the cheapest way
// exactly.
#include "solver/lines.h"

namespace solver::detail {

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

}  // namespace solver::detail
