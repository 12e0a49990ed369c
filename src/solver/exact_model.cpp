#include "solver/exact_model.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#if TESSARO_HAS_CLP
#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>
#endif
#if TESSARO_HAS_CBC
#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CglCutGenerator.hpp>
#include <OsiClpSolverInterface.hpp>
#include <OsiCuts.hpp>
#include <OsiRowCut.hpp>
#endif

namespace solver::exact {

namespace {

inline int Mod8(int v) { return v & 7; }

// The fewest clicks that give a cluster's points what they need: a breadth
// first search over its 8^k states, each click (as it changes the cluster)
// one step.
int SettleCost(const Model& model, const std::vector<int>& points, const std::vector<int>& clicks) {
  const int k = static_cast<int>(points.size());
  const auto code = [&](const std::array<int, 4>& v) {
    int at = 0;
    for (int i = k - 1; i >= 0; --i) at = at * 8 + Mod8(v[i]);
    return at;
  };
  std::set<int> steps;
  for (const int j : clicks) {
    std::array<int, 4> v{};
    for (const auto& [point, by] : model.changes[j]) {
      for (int i = 0; i < k; ++i) {
        if (points[i] == point) v[i] += by;
      }
    }
    if (const int step = code(v); step != 0) steps.insert(step);
  }
  std::array<int, 4> want{};
  for (int i = 0; i < k; ++i) want[i] = model.need[points[i]];
  const int goal = code(want);
  if (goal == 0) return 0;
  const int states = 1 << (3 * k);
  std::vector<int> distance(static_cast<std::size_t>(states), -1);
  std::deque<int> frontier{0};
  distance[0] = 0;
  // Adding two codes digit by digit, modulo 8 each.
  const auto add = [k](int a, int b) {
    int sum = 0;
    for (int i = 0; i < k; ++i)
      sum |= ((((a >> (3 * i)) & 7) + ((b >> (3 * i)) & 7)) & 7) << (3 * i);
    return sum;
  };
  while (!frontier.empty()) {
    const int at = frontier.front();
    frontier.pop_front();
    for (const int step : steps) {
      const int to = add(at, step);
      if (distance[to] >= 0) continue;
      distance[to] = distance[at] + 1;
      if (to == goal) return distance[to];
      frontier.push_back(to);
    }
  }
  throw std::logic_error("solver: a cluster cannot be settled");
}

}  // namespace

Model BuildModel(const Grid& grid) {
  Model model;
  const int columns = model.columns = grid.columns;
  const int rows = model.rows = grid.rows;
  if (columns < 2 || rows < 2 || static_cast<int>(grid.colour.size()) != columns * rows) {
    throw std::invalid_argument("solver: a grid needs at least 2 x 2 coins, each with a colour");
  }
  const auto point = [rows](int c, int r) { return c * rows + r; };
  const auto colour = [&](int c, int r) {
    return c < 0 || r < 0 ? 0 : grid.colour[static_cast<std::size_t>(point(c, r))];
  };
  model.need.assign(static_cast<std::size_t>(columns * rows), 0);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      if (c == 0 && r == 0) continue;
      model.need[point(c, r)] =
          Mod8(-(colour(c, r) - colour(c - 1, r) - colour(c, r - 1) + colour(c - 1, r - 1)));
    }
  }
  model.changes.resize(static_cast<std::size_t>(model.Clicks()));
  for (int d = 1; d <= 4; ++d) {
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        // The run as columns [c0, c1) and rows [r0, r1).
        int c0 = c, c1 = c + 1, r0 = 0, r1 = r + 1;
        if (d == 2) r0 = r, r1 = rows;
        if (d == 3) c0 = 0, c1 = c + 1, r0 = r, r1 = r + 1;
        if (d == 4) c0 = c, c1 = columns, r0 = r, r1 = r + 1;
        auto& changes = model.changes[static_cast<std::size_t>(((d - 1) * columns + c) * rows + r)];
        const int corners[4][3] = {{c0, r0, 1}, {c1, r0, -1}, {c0, r1, -1}, {c1, r1, 1}};
        for (const auto& [pc, pr, by] : corners) {
          if (pc < columns && pr < rows && (pc != 0 || pr != 0))
            changes.emplace_back(point(pc, pr), by);
        }
      }
    }
  }
  // Every connected set of up to four points (point 0 left out).
  std::vector<std::vector<int>> touching(static_cast<std::size_t>(columns * rows));
  for (int j = 0; j < model.Clicks(); ++j) {
    for (const auto& [p, by] : model.changes[j]) touching[p].push_back(j);
  }
  std::set<std::vector<int>> seen;
  std::vector<std::vector<int>> grow;
  for (int p = 1; p < columns * rows; ++p) grow.push_back({p});
  while (!grow.empty()) {
    std::vector<int> set = std::move(grow.back());
    grow.pop_back();
    std::sort(set.begin(), set.end());
    if (!seen.insert(set).second) continue;
    if (set.size() == 4) continue;
    for (const int p : set) {
      const int c = p / rows, r = p % rows;
      const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
      for (const auto& [nc, nr] : around) {
        if (nc < 0 || nc >= columns || nr < 0 || nr >= rows || (nc == 0 && nr == 0)) continue;
        const int q = point(nc, nr);
        if (std::find(set.begin(), set.end(), q) != set.end()) continue;
        std::vector<int> bigger = set;
        bigger.push_back(q);
        grow.push_back(std::move(bigger));
      }
    }
  }
  for (const std::vector<int>& points : seen) {
    Model::Cluster cluster;
    cluster.points = points;
    std::set<int> clicks;
    for (const int p : points) clicks.insert(touching[p].begin(), touching[p].end());
    cluster.clicks.assign(clicks.begin(), clicks.end());
    cluster.weight = SettleCost(model, cluster.points, cluster.clicks);
    if (cluster.weight > 0) model.clusters.push_back(std::move(cluster));
  }
  return model;
}

int RoundingCoefficient(int moved, int needed) {
  const int v = Mod8(moved), beta = Mod8(needed);
  return v <= beta ? v * (8 - beta) : (8 - v) * beta;
}

std::vector<Cut> ViolatedCuts(const Model& model, const std::vector<double>& x, int most) {
  // What counts as violated: more than a hair, so that rounding errors of
  // the programme's solution add nothing.
  constexpr double kHair = 1e-6;
  std::array<std::array<int, 8>, 8> coefficient{};  // [beta][moved]
  for (int beta = 0; beta < 8; ++beta) {
    for (int v = 0; v < 8; ++v) coefficient[beta][v] = RoundingCoefficient(v, beta);
  }
  struct Found {
    double violation;  // a share of the cut's least
    Cut cut;
  };
  std::vector<Found> found;
  // A click's changes at a cluster's points, each -1, 0 or +1, as one code
  // in base 3: clicks of one code move every sum alike.
  constexpr int kPoints = 4, kCodes = 81;
  std::array<double, kCodes> weight{};
  std::vector<int> codeOf;
  for (const Model::Cluster& cluster : model.clusters) {
    const int k = static_cast<int>(cluster.points.size());
    weight.fill(0.0);
    codeOf.assign(cluster.clicks.size(), 0);
    double touching = 0;
    for (std::size_t i = 0; i < cluster.clicks.size(); ++i) {
      const int j = cluster.clicks[i];
      int code = 0;
      for (int p = k - 1; p >= 0; --p) {
        int by = 0;
        for (const auto& [point, change] : model.changes[j]) {
          if (point == cluster.points[p]) by = change;
        }
        code = code * 3 + by + 1;
      }
      codeOf[i] = code;
      weight[code] += x[j];
      touching += x[j];
    }
    if (const double violation = 1 - touching / cluster.weight; violation > kHair) {
      Found own{violation,
                {cluster.clicks, std::vector<int>(cluster.clicks.size(), 1), cluster.weight}};
      found.push_back(std::move(own));
    }

    // The codes that x uses: their weights, their changes at each point,
    // and how far they move the sum for the multipliers at hand.
    std::array<double, kCodes> used{};
    std::array<std::array<int, kCodes>, kPoints> change{};
    std::array<int, kCodes> moved{};
    int codes = 0;
    for (int code = 0; code < kCodes; ++code) {
      if (weight[code] <= 0) continue;
      used[codes] = weight[code];
      int rest = code;
      for (int p = 0; p < k; ++p, rest /= 3) {
        change[p][codes] = rest % 3 - 1;
        moved[codes] += change[p][codes];
      }
      ++codes;
    }
    std::array<int, kPoints> need{};
    int beta = 0;
    for (int p = 0; p < k; ++p) beta += need[p] = model.need[cluster.points[p]];
    // The multipliers, from all ones, as an odometer: 1..7 at each point
    // (a multiplier 0 is a smaller cluster's cut), or 1 and 7 alone at each
    // of four points, which gave the benchmark's boards as much in a tenth
    // of the time.
    const int stride = k == 4 ? 6 : 1;
    std::array<int, kPoints> a{1, 1, 1, 1};
    double bestViolation = kHair;
    std::array<int, kPoints> bestA{};
    int bestBeta = 0;
    for (;;) {
      if (const int b = Mod8(beta); b != 0) {
        const auto& row = coefficient[b];
        double lhs = 0;
        for (int i = 0; i < codes; ++i) lhs += used[i] * row[Mod8(moved[i])];
        if (const double violation = 1 - lhs / (b * (8 - b)); violation > bestViolation) {
          bestViolation = violation;
          bestA = a;
          bestBeta = b;
        }
      }
      int p = 0;
      for (; p < k && a[p] + stride > 7; ++p) {
        for (int i = 0; i < codes; ++i) moved[i] -= (a[p] - 1) * change[p][i];
        beta -= (a[p] - 1) * need[p];
        a[p] = 1;
      }
      if (p == k) break;
      a[p] += stride;
      for (int i = 0; i < codes; ++i) moved[i] += stride * change[p][i];
      beta += stride * need[p];
    }
    if (bestBeta == 0) continue;
    Found rounding{bestViolation, {}};
    rounding.cut.least = bestBeta * (8 - bestBeta);
    for (std::size_t i = 0; i < cluster.clicks.size(); ++i) {
      int sum = 0, rest = codeOf[i];
      for (int p = 0; p < k; ++p, rest /= 3) sum += bestA[p] * (rest % 3 - 1);
      if (const int c = coefficient[bestBeta][Mod8(sum)]; c != 0) {
        rounding.cut.clicks.push_back(cluster.clicks[i]);
        rounding.cut.coefficients.push_back(c);
      }
    }
    found.push_back(std::move(rounding));
  }
  // The most violated first; among equals, in the order of the clusters.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.violation > b.violation; });
  if (static_cast<int>(found.size()) > most) found.resize(static_cast<std::size_t>(most));
  std::vector<Cut> cuts;
  for (Found& f : found) cuts.push_back(std::move(f.cut));
  return cuts;
}

int SpareClick(const Model& model, int d) {
  const int perDirection = model.columns * model.rows;
  int spare = (d - 1) * perDirection;
  for (int j = spare; j < d * perDirection; ++j) {
    if (model.changes[j].size() < model.changes[spare].size()) spare = j;
  }
  return spare;
}

#if TESSARO_HAS_CLP

bool HaveRelaxation() { return true; }

namespace {

// The most rounds of cuts at each solution, and the most cuts a round adds:
// counted, not timed, so that a board has the same bound on every machine.
// The benchmark's boards need at most a dozen rounds.
constexpr int kCutRounds = 40;
constexpr int kCutsPerRound = 400;

// A round's cuts as rows, in the arrays that CLP's and CBC's solvers both
// take.
struct CutRows {
  std::vector<CoinBigIndex> starts{0};
  std::vector<int> columns;
  std::vector<double> elements, lower, upper;
  int Count() const { return static_cast<int>(lower.size()); }
};

// Round after round, the cuts that the programme's solution violates most,
// given to `addAndSolve` (which adds them as rows and solves again), until
// it violates none, for kCutRounds rounds at most, or until `solution` says
// (nullptr) that the programme has no optimum.
void AddCutRounds(const Model& model, const std::function<const double*()>& solution,
                  const std::function<void(const CutRows&)>& addAndSolve) {
  const int clicks = model.Clicks();
  for (int round = 0; round < kCutRounds; ++round) {
    const double* x = solution();
    if (x == nullptr) return;
    const std::vector<Cut> cuts =
        ViolatedCuts(model, std::vector<double>(x, x + clicks), kCutsPerRound);
    if (cuts.empty()) return;
    CutRows rows;
    for (const Cut& cut : cuts) {
      rows.columns.insert(rows.columns.end(), cut.clicks.begin(), cut.clicks.end());
      rows.elements.insert(rows.elements.end(), cut.coefficients.begin(), cut.coefficients.end());
      rows.starts.push_back(static_cast<CoinBigIndex>(rows.columns.size()));
      rows.lower.push_back(cut.least);
      rows.upper.push_back(COIN_DBL_MAX);
    }
    addAndSolve(rows);
  }
}

// The same on the relaxation's own linear programme.
void AddViolatedCuts(const Model& model, ClpSimplex& lp) {
  AddCutRounds(
      model, [&] { return lp.isProvenOptimal() ? lp.primalColumnSolution() : nullptr; },
      [&](const CutRows& rows) {
        lp.addRows(rows.Count(), rows.lower.data(), rows.upper.data(), rows.starts.data(),
                   rows.columns.data(), rows.elements.data());
        lp.dual();
      });
}

}  // namespace

int RelaxationBound(const Model& model, const Counts& counts, int least) {
  const int clicks = model.Clicks();
  const int perDirection = model.columns * model.rows;
  CoinPackedMatrix matrix(false, 0, 0);
  matrix.setDimensions(0, clicks);
  std::vector<double> rowLower, rowUpper;
  // The single points' inequalities; the clusters' come as cuts.
  for (const Model::Cluster& cluster : model.clusters) {
    if (cluster.points.size() > 1) continue;
    std::vector<int> index(cluster.clicks.begin(), cluster.clicks.end());
    std::vector<double> ones(index.size(), 1.0);
    matrix.appendRow(static_cast<int>(index.size()), index.data(), ones.data());
    rowLower.push_back(cluster.weight);
    rowUpper.push_back(COIN_DBL_MAX);
  }
  // The four direction totals, free at first.
  const int firstCount = static_cast<int>(rowLower.size());
  for (int d = 0; d < 4; ++d) {
    std::vector<int> index(static_cast<std::size_t>(perDirection));
    for (int i = 0; i < perDirection; ++i) index[i] = d * perDirection + i;
    std::vector<double> ones(index.size(), 1.0);
    matrix.appendRow(perDirection, index.data(), ones.data());
    rowLower.push_back(0);
    rowUpper.push_back(COIN_DBL_MAX);
  }
  std::vector<double> columnLower(static_cast<std::size_t>(clicks), 0.0);
  std::vector<double> columnUpper(static_cast<std::size_t>(clicks), COIN_DBL_MAX);
  std::vector<double> objective(static_cast<std::size_t>(clicks), 1.0);
  ClpSimplex lp;
  lp.setLogLevel(0);
  lp.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(),
                 rowUpper.data());
  lp.dual();
  AddViolatedCuts(model, lp);
  if (!lp.isProvenOptimal()) return least;
  int length = std::max(least, static_cast<int>(std::ceil(lp.objectiveValue() - 1e-6)));
  // Then the first length whose direction counts the relaxation allows.
  const int longest = static_cast<int>(counts.size()) - 1;
  for (; length <= longest; ++length) {
    for (int d = 0; d < 4; ++d) {
      lp.setRowBounds(firstCount + d, counts[length][d + 1], counts[length][d + 1]);
    }
    lp.dual();
    AddViolatedCuts(model, lp);
    if (lp.isProvenOptimal()) return length;
    // Only a proof of infeasibility rules a length out.
    if (!lp.isProvenPrimalInfeasible()) return length;
  }
  return length;
}

#else

bool HaveRelaxation() { return false; }

int RelaxationBound(const Model&, const Counts&, int least) { return least; }

#endif

#if TESSARO_HAS_CBC

bool HaveProver() { return true; }

namespace {

bool IsCycle(const Counts& counts) {
  for (std::size_t n = 0; n < counts.size(); ++n) {
    for (int d = 1; d <= 4; ++d) {
      if (counts[n][d] != static_cast<int>((n + 4 - static_cast<std::size_t>(d)) / 4)) return false;
    }
  }
  return true;
}

using WallClock = std::chrono::steady_clock;

// Reports the bracket as it narrows: a new best game at once, a bound that
// rose by a tenth of a click at most once a second. Only the whole
// programme's figures count: the models CBC makes for its heuristics and its
// threads have bounds of their own parts. The clones share one record.
class Reporter : public CbcEventHandler {
 public:
  Reporter(const std::function<void(const ProofStep&)>& step, WallClock::time_point start, int best)
      : shared_(std::make_shared<Shared>()) {
    shared_->step = step;
    shared_->start = start;
    shared_->best = best;
  }
  Reporter(const Reporter&) = default;
  CbcEventHandler* clone() const override { return new Reporter(*this); }

  CbcAction event(CbcEvent whichEvent) override {
    if (!model_ || model_->parentModel() != nullptr || !shared_->step) return noAction;
    if (whichEvent != node && whichEvent != solution && whichEvent != heuristicSolution &&
        whichEvent != treeStatus) {
      return noAction;
    }
    std::lock_guard<std::mutex> hold(shared_->lock);
    Shared& s = *shared_;
    const double seconds = std::chrono::duration<double>(WallClock::now() - s.start).count();
    const int best = model_->getSolutionCount() > 0
                         ? static_cast<int>(std::lround(model_->getObjValue()))
                         : s.best;
    const double bound = std::floor(model_->getBestPossibleObjValue() * 10 + 1e-6) / 10;
    const bool better = best > 0 && (s.best == 0 || best < s.best);
    if (better || (bound > s.bound && seconds >= s.shown + 1)) {
      if (better) s.best = best;
      s.bound = std::max(s.bound, std::min(bound, static_cast<double>(s.best)));
      s.shown = seconds;
      s.step({s.best, s.bound, seconds});
    }
    return noAction;
  }

 private:
  struct Shared {
    std::mutex lock;
    std::function<void(const ProofStep&)> step;
    WallClock::time_point start;
    int best = 0;
    double bound = 0;
    double shown = -1;
  };
  std::shared_ptr<Shared> shared_;
};

// The relaxation's cuts at the programme's root: its linear programme solved,
// the cuts its solution violates added as rows, and again, as RelaxationBound
// does; they stay in the programme as rows of its own.
void AddRootCuts(const Model& model, OsiClpSolverInterface& solver) {
  solver.initialSolve();
  AddCutRounds(
      model, [&] { return solver.isProvenOptimal() ? solver.getColSolution() : nullptr; },
      [&](const CutRows& rows) {
        solver.addRows(rows.Count(), rows.starts.data(), rows.columns.data(), rows.elements.data(),
                       rows.lower.data(), rows.upper.data());
        solver.resolve();
      });
}

// The relaxation's cuts at the nodes of the search too: those the node's
// solution violates most. Only on the programme itself (its columns the
// clicks first): CBC's heuristics solve smaller programmes of their own.
class NodeCuts : public CglCutGenerator {
 public:
  NodeCuts(const Model& model, int columns) : model_(&model), columns_(columns) {}
  CglCutGenerator* clone() const override { return new NodeCuts(*this); }
  void generateCuts(const OsiSolverInterface& solver, OsiCuts& cuts,
                    const CglTreeInfo = CglTreeInfo()) override {
    if (solver.getNumCols() != columns_) return;
    const double* x = solver.getColSolution();
    for (const Cut& cut :
         ViolatedCuts(*model_, std::vector<double>(x, x + model_->Clicks()), kNodeCuts)) {
      OsiRowCut row;
      std::vector<double> elements(cut.coefficients.begin(), cut.coefficients.end());
      row.setRow(static_cast<int>(cut.clicks.size()), cut.clicks.data(), elements.data());
      row.setLb(cut.least);
      row.setUb(COIN_DBL_MAX);
      cuts.insert(row);
    }
  }

 private:
  static constexpr int kNodeCuts = 50;
  const Model* model_;
  int columns_;
};

struct Attempt {
  ProofResult result;
  bool none = false;  // proven: no game of that length
};

// The programme once: of games shorter than `best` when `length` is 0, or of
// games of exactly `length` clicks (the direction counts fixed) otherwise;
// with `below`, of games shorter than `below`, CBC's cutoff just above the
// longest of them: the game of `best` clicks, given as CBC's start, only
// steers its search, and the programme's own limits stay as wide as for
// `best` (a limit at the level would hold the relaxation's objective at it
// and leave CBC nothing to prune by).
Attempt ProveOnce(const Model& model, const Counts& counts, const std::vector<int>& given, int best,
                  int least, double seconds, int threads,
                  const std::function<void(const ProofStep&)>& step, const ProofOptions& options,
                  int length, int below = 0) {
  const auto start = WallClock::now();
  const int clicks = model.Clicks();
  const int points = model.Points();
  const int perDirection = model.columns * model.rows;
  const bool cycle = length == 0 && IsCycle(counts);
  const int longest = static_cast<int>(counts.size()) - 1;
  if (length > 0) best = 0, least = length;
  const int most = length > 0 ? length : best > 0 ? best : std::min(longest, least + 8 * points);
  // Columns: the clicks, one k per point but point 0 (the multiple of 8 its
  // sum leaves), and for a sequence other than the cycle one z per length.
  const int firstK = clicks;
  const int firstZ = firstK + points - 1;
  const int lengths = cycle ? 0 : most - least + 1;
  const int columns = firstZ + lengths;
  std::vector<double> columnLower(static_cast<std::size_t>(columns), 0.0);
  std::vector<double> columnUpper(static_cast<std::size_t>(columns), most);
  std::vector<double> objective(static_cast<std::size_t>(columns), 0.0);
  for (int j = 0; j < clicks; ++j) objective[j] = 1;
  for (int p = 1; p < points; ++p) {
    columnLower[firstK + p - 1] = -most;
    columnUpper[firstK + p - 1] = most;
  }
  for (int n = 0; n < lengths; ++n) columnUpper[firstZ + n] = 1;
  if (length > 0) columnLower[firstZ] = 1;
  // The spare clicks take every multiple of 8 beyond 7 at a cell, the
  // incumbent's too.
  std::vector<int> incumbent = given;
  if (options.spare) {
    std::array<int, 5> spare{};
    for (int d = 1; d <= 4; ++d) spare[d] = SpareClick(model, d);
    for (int j = 0; j < clicks; ++j) {
      const int d = j / perDirection + 1;
      if (j == spare[d]) continue;
      columnUpper[j] = std::min(columnUpper[j], 7.0);
      if (static_cast<int>(incumbent.size()) == clicks && incumbent[j] > 7) {
        incumbent[spare[d]] += incumbent[j] - Mod8(incumbent[j]);
        incumbent[j] = Mod8(incumbent[j]);
      }
    }
  }

  CoinPackedMatrix matrix(false, 0, 0);
  matrix.setDimensions(0, columns);
  std::vector<double> rowLower, rowUpper;
  const auto row = [&](const std::vector<int>& index, const std::vector<double>& value, double lo,
                       double hi) {
    matrix.appendRow(static_cast<int>(index.size()), index.data(), value.data());
    rowLower.push_back(lo);
    rowUpper.push_back(hi);
  };
  {
    std::vector<std::vector<int>> index(static_cast<std::size_t>(points));
    std::vector<std::vector<double>> value(static_cast<std::size_t>(points));
    for (int j = 0; j < clicks; ++j) {
      for (const auto& [p, by] : model.changes[j]) {
        index[p].push_back(j);
        value[p].push_back(by);
      }
    }
    for (int p = 1; p < points; ++p) {
      index[p].push_back(firstK + p - 1);
      value[p].push_back(-8);
      row(index[p], value[p], model.need[p], model.need[p]);
    }
  }
  for (const Model::Cluster& cluster : model.clusters) {
    row(cluster.clicks, std::vector<double>(cluster.clicks.size(), 1.0), cluster.weight,
        COIN_DBL_MAX);
  }
  const auto directionTerms = [&](int d, double sign, std::vector<int>& index,
                                  std::vector<double>& value) {
    for (int i = 0; i < perDirection; ++i) {
      index.push_back((d - 1) * perDirection + i);
      value.push_back(sign);
    }
  };
  if (cycle) {
    // The cycle's counts: up >= down >= left >= right >= up - 1.
    const int pairs[4][2] = {{1, 2}, {2, 3}, {3, 4}, {1, 4}};
    for (const auto& [a, b] : pairs) {
      std::vector<int> index;
      std::vector<double> value;
      directionTerms(a, 1, index, value);
      directionTerms(b, -1, index, value);
      row(index, value, 0, 1);
    }
  } else {
    std::vector<int> index;
    for (int n = 0; n < lengths; ++n) index.push_back(firstZ + n);
    row(index, std::vector<double>(index.size(), 1.0), 1, 1);
    for (int d = 1; d <= 4; ++d) {
      std::vector<int> terms;
      std::vector<double> value;
      directionTerms(d, 1, terms, value);
      for (int n = 0; n < lengths; ++n) {
        terms.push_back(firstZ + n);
        value.push_back(-counts[least + n][d]);
      }
      row(terms, value, 0, 0);
    }
  }
  {
    std::vector<int> index;
    for (int j = 0; j < clicks; ++j) index.push_back(j);
    row(index, std::vector<double>(index.size(), 1.0), least, most);
  }

  OsiClpSolverInterface solver;
  solver.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(),
                     rowLower.data(), rowUpper.data());
  for (int j = 0; j < columns; ++j) solver.setInteger(j);
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  if (options.rootCuts) AddRootCuts(model, solver);
  if (length > 0) {
    // A length whose relaxation has no solution has no game.
    if (!options.rootCuts) solver.initialSolve();
    if (solver.isProvenPrimalInfeasible()) {
      Attempt attempt;
      attempt.none = true;
      attempt.result.bound = length + 1;
      return attempt;
    }
  }

  CbcModel cbc(solver);
  CbcSolverUsefulData usefulData;
  CbcMain0(cbc, usefulData);
  cbc.setLogLevel(0);
  cbc.messageHandler()->setLogLevel(0);
  if (best > 0 && static_cast<int>(incumbent.size()) == clicks) {
    std::vector<double> x(static_cast<std::size_t>(columns), 0.0);
    for (int j = 0; j < clicks; ++j) x[j] = incumbent[j];
    for (int p = 1; p < points; ++p) {
      int sum = 0;
      for (int j = 0; j < clicks; ++j) {
        for (const auto& [q, by] : model.changes[j]) {
          if (q == p) sum += by * incumbent[j];
        }
      }
      x[firstK + p - 1] = (sum - model.need[p]) / 8;
    }
    if (!cycle) x[firstZ + best - least] = 1;
    cbc.setBestSolution(x.data(), columns, best, true);
  }
  NodeCuts nodeCuts(model, columns);
  if (options.nodeCuts) cbc.addCutGenerator(&nodeCuts, 1, "rounding");
  Reporter reporter(step, start, best);
  cbc.passInEventHandler(&reporter);
  // Through CBC's own driver, for its cuts and heuristics as its program
  // uses them; the limit in wall time. With the cuts at the nodes, without
  // its preprocessing, which renumbers the columns that the cuts name; and
  // without strong branching, whose trial solves cost more nodes than they
  // save here.
  const std::string limit = std::to_string(std::max(seconds, 0.0));
  const std::string threadCount = std::to_string(std::max(threads, 1));
  std::vector<const char*> arguments{
      "tessaro",          "-log",    "0",    "-slog",       "0",
      "-timeMode",        "elapsed", "-sec", limit.c_str(), "-threads",
      threadCount.c_str()};
  if (options.nodeCuts) arguments.insert(arguments.end(), {"-preprocess", "off", "-strong", "0"});
  // Half a click above the longest game sought: the objective is whole, so
  // no game of that length is cut off, and every node whose relaxation
  // needs more is.
  const std::string cutoff = std::to_string(below - 0.5);
  // Then CBC's own cuts and heuristics off: its cuts moved no level's root
  // and took half the time of a level, and a game of the level is found by
  // the branching that proves there is none.
  if (below > 0) {
    arguments.insert(arguments.end(),
                     {"-cutoff", cutoff.c_str(), "-cuts", "off", "-heuristicsOnOff", "off"});
  }
  arguments.insert(arguments.end(), {"-solve", "-quit"});
  CbcMain1(
      static_cast<int>(arguments.size()), arguments.data(), cbc, [](CbcModel*, int) { return 0; },
      usefulData);

  Attempt attempt;
  ProofResult& result = attempt.result;
  attempt.none = cbc.isProvenInfeasible() || (cbc.isProvenOptimal() && cbc.getSolutionCount() == 0);
  result.best = best;
  const double* found = cbc.bestSolution();
  if (found && cbc.getSolutionCount() > 0) {
    const int length = static_cast<int>(std::lround(cbc.getObjValue()));
    if (best == 0 || length < best) {
      result.best = length;
      result.clicks.resize(static_cast<std::size_t>(clicks));
      for (int j = 0; j < clicks; ++j) result.clicks[j] = static_cast<int>(std::lround(found[j]));
    }
  }
  const bool proven = cbc.isProvenOptimal() || cbc.isProvenInfeasible();
  result.bound = std::max(least, static_cast<int>(std::ceil(cbc.getBestPossibleObjValue() - 1e-6)));
  if (proven && result.best > 0) result.bound = result.best;
  if (result.best > 0) result.bound = std::min(result.bound, result.best);
  result.optimal = result.best > 0 && result.bound == result.best;
  if (below > 0) {
    // The search's end proves only that no game is shorter than `below`
    // but those it found; the game given, if any, lies above the cutoff.
    attempt.none = proven && (result.clicks.empty() || result.best >= below);
    result.bound = least;
    result.optimal = false;
  }
  return attempt;
}

}  // namespace

ProofResult Prove(const Model& model, const Counts& counts, const std::vector<int>& incumbent,
                  int best, int least, double seconds, int threads,
                  const std::function<void(const ProofStep&)>& step, const ProofOptions& options) {
  if (!options.levels && !options.byLength) {
    return ProveOnce(model, counts, incumbent, best, least, seconds, threads, step, options, 0)
        .result;
  }
  const auto start = WallClock::now();
  const int longest = static_cast<int>(counts.size()) - 1;
  ProofResult result;
  result.best = best;
  result.bound = least;
  // From the bound known up, a programme for each level: it either finds a
  // game of exactly that length, the shortest, or proves that there is
  // none, raising the bound by one. One level at a time: the games up to
  // `level` clicks, CBC's cutoff just above it, from the game given; one
  // length at a time: the games of exactly that length, from none.
  for (int level = std::max(least, 1);
       level <= longest && (result.best == 0 || level < result.best); ++level) {
    const double left = seconds - std::chrono::duration<double>(WallClock::now() - start).count();
    if (left <= 0) break;
    const Attempt attempt =
        options.byLength ? ProveOnce(model, counts, {}, 0, level, left, threads, {}, options, level)
                         : ProveOnce(model, counts, incumbent, best, least, left, threads, {},
                                     options, 0, level + 1);
    const double at = std::chrono::duration<double>(WallClock::now() - start).count();
    if (!attempt.result.clicks.empty() && (result.best == 0 || attempt.result.best < result.best)) {
      if (attempt.result.best < level) {
        throw std::logic_error("solver: a level's game is shorter than the bound proven");
      }
      result.clicks = attempt.result.clicks;
      result.best = attempt.result.best;
      if (result.best == level) {
        result.bound = level;
        if (step) step({result.best, static_cast<double>(result.bound), at});
        break;
      }
    }
    if (!attempt.none) break;
    result.bound = level + 1;
    if (step && (result.best == 0 || result.bound < result.best)) {
      step({result.best, static_cast<double>(result.bound), at});
    }
  }
  if (result.best > 0) result.bound = std::min(result.bound, result.best);
  result.optimal = result.best > 0 && result.bound == result.best;
  return result;
}

#else

bool HaveProver() { return false; }

ProofResult Prove(const Model&, const Counts&, const std::vector<int>&, int best, int least, double,
                  int, const std::function<void(const ProofStep&)>&, const ProofOptions&) {
  ProofResult result;
  result.best = best;
  result.bound = least;
  return result;
}

#endif

}  // namespace solver::exact
