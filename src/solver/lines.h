// One line of coins alone: the fewest clicks that give it its values, how
// far the cheapest ways lean between prefix and suffix clicks, and every
// mix of the two a little dearer. The search prices its changes with these.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/deal.h"

namespace solver::detail {

constexpr int kMaxLine = kColumns;
constexpr int kNoCost = 1 << 20;

// The fewest clicks that give a line of n coins the values h (mod 8).
int LineCost(const int* h, int n);

// The cheapest clicks for a line, and how far they can lean: the least and
// the most prefix clicks less suffix clicks among the cheapest ways.
struct LineShape {
  int cost = 0;
  int lean_lo = 0;
  int lean_hi = 0;
};

LineShape Shape(const int* h, int n);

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

LineMixes Mixes(const int* h, int n, int slack);

// The cheapest values for one line of n coins when coin i's value v also
// costs price[i][v] (what the crossing lines pay for it): the same programme
// as LineCost with the coin's value in the state. Writes the values.
int PricedLine(int n, const std::array<std::array<int, 8>, kMaxLine>& price, int* chosen);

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

  // The ways to each level q after d more clicks' worth of the line:
  // forward (towards +1) from the levels before, d suffix clicks from q or
  // 8 - d prefix clicks from q + d; backward (towards -1) to the levels
  // before, d suffix clicks staying at q or 8 - d prefix clicks going to
  // q - d.
  static Ways Shift(const Ways& from, int d, int towards) {
    if (d == 0) return from;
    Ways to;
    for (int q = 0; q < 8; ++q) {
      const int p = (q + towards * d) & 7;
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
  static Ways Forward(const Ways& from, int d) { return Shift(from, d, +1); }
  static Ways Backward(const Ways& after, int d) { return Shift(after, d, -1); }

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

}  // namespace solver::detail
