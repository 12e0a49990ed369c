// The bound. Take the board's mixed second differences, one at each inner
// corner where four coins meet (11 x 7 of them), the same for every target
// colour. A click's run is a rectangle one coin wide, so it changes them at
// the two inner corners at one end of its run (by +1 and -1), or at one or
// none at the board's edge; a corner needs at least min(G, 8 - G) changes.
// Packings of corners, and of small clusters of them, that no click reaches
// two of give bounds; the exact model's relaxation (exact_model.h) is the
// last word where the build has it. docs/architecture.md tells the whole of it.
#include "solver/bound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

#include "solver/exact_model.h"
#include "solver/lines.h"
#include "solver/par_search.h"

namespace solver::detail {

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

}  // namespace solver::detail
