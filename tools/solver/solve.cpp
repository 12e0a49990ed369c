// tessaro_solve: writes a headless script that plays a game to a win.
//
//   tessaro_solve [--clock HH:MM:SS.CC] [--mode normal|hard]
//                 [--summary-text FILE] [--summary-shot FILE] [--out FILE]
//
// The board is dealt by the game's own code on a machine started at the
// given clock (default 12:00:00.00, the headless default), so it is exactly
// the board the program deals. In normal play the directions of the clicks
// are known (up, down, left, right, ...); in hard play they are drawn from
// the random numbers after every click, and the solver draws them the same
// way from the state the deal leaves.
//
// The plan. A flip adds one, modulo 8, to every coin of its run, and flips
// commute, so only how often each (direction, cell) is clicked matters, not
// the order. The board is split into four parts, each closed under the runs
// of one direction:
//   left part   columns 0..2            (left runs end at column 0)
//   right part  columns 9..11           (right runs end at column 11)
//   up part     columns 3..8, rows 0..3 (up runs end at row 0)
//   down part   columns 3..8, rows 4..7 (down runs end at row 7)
// Within a part, the number of clicks at each cell follows from the colour
// each coin still needs by differences along the runs (0..7 clicks a cell).
// The click counts of the four directions must then fit the direction
// sequence; they are evened out by clicks that cost nothing (eight clicks
// of one edge coin that turns alone) and by clicks of the up and down
// directions on the single corner coins of the left and right parts, which
// the left and right parts then need fewer of. The target colour and the
// corner clicks are searched for the shortest game.
//
// The click sequence is simulated; it stops at the first click that makes
// the board one colour (so the game wins there and nothing is clicked
// during the celebration).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/numbers.h"

namespace {

using game::kColumns;
using game::kDown;
using game::kLeft;
using game::kRight;
using game::kRows;
using game::kUp;
using Board = std::array<std::array<int, kRows>, kColumns>;

struct Click {
  int direction;
  int column;
  int row;
};

// The cells a click turns.
std::vector<std::pair<int, int>> RunOf(const Click& click) {
  std::vector<std::pair<int, int>> cells;
  switch (click.direction) {
    case kUp:
      for (int r = click.row; r >= 0; --r) cells.emplace_back(click.column, r);
      break;
    case kDown:
      for (int r = click.row; r < kRows; ++r) cells.emplace_back(click.column, r);
      break;
    case kLeft:
      for (int c = click.column; c >= 0; --c) cells.emplace_back(c, click.row);
      break;
    case kRight:
      for (int c = click.column; c < kColumns; ++c) cells.emplace_back(c, click.row);
      break;
    default:
      break;
  }
  return cells;
}

int Mod8(int v) { return ((v % 8) + 8) % 8; }

bool Solved(const Board& board) {
  for (const auto& column : board) {
    for (int colour : column) {
      if (colour != board[0][0]) return false;
    }
  }
  return true;
}

// Clicks of one direction that give each cell of its part the additions
// `need` asks for (modulo 8).
using Need = std::array<std::array<int, kRows>, kColumns>;

std::vector<Click> PartClicks(const Need& need, int direction) {
  std::vector<Click> clicks;
  const auto add = [&](int column, int row, int count) {
    for (int i = 0; i < Mod8(count); ++i) clicks.push_back({direction, column, row});
  };
  switch (direction) {
    case kUp:  // cell (c, r) gets the clicks at (c, r..3)
      for (int c = 3; c <= 8; ++c) {
        for (int r = 0; r <= 3; ++r) add(c, r, need[c][r] - (r < 3 ? need[c][r + 1] : 0));
      }
      break;
    case kDown:  // cell (c, r) gets the clicks at (c, 4..r)
      for (int c = 3; c <= 8; ++c) {
        for (int r = 4; r <= 7; ++r) add(c, r, need[c][r] - (r > 4 ? need[c][r - 1] : 0));
      }
      break;
    case kLeft:  // cell (c, r) gets the clicks at (c..2, r)
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c <= 2; ++c) add(c, r, need[c][r] - (c < 2 ? need[c + 1][r] : 0));
      }
      break;
    case kRight:  // cell (c, r) gets the clicks at (9..c, r)
      for (int r = 0; r < kRows; ++r) {
        for (int c = 9; c <= 11; ++c) add(c, r, need[c][r] - (c > 9 ? need[c - 1][r] : 0));
      }
      break;
    default:
      break;
  }
  return clicks;
}

// Where eight clicks cost nothing: a coin that turns alone.
Click FreeClick(int direction) {
  switch (direction) {
    case kUp:
      return {kUp, 3, 0};
    case kDown:
      return {kDown, 3, 7};
    case kLeft:
      return {kLeft, 0, 0};
    default:
      return {kRight, 11, 0};
  }
}

struct Plan {
  int clicks = 0;
  std::array<std::vector<Click>, 5> byDirection;
};

// The shortest plan that the first `n` directions of `sequence` can carry.
std::optional<Plan> MakePlan(const Board& board, const std::vector<int>& sequence) {
  std::optional<Plan> best;
  for (int target = 0; target < 8; ++target) {
    Need need{};
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) need[c][r] = Mod8(target - board[c][r]);
    }
    const int upCount = int(PartClicks(need, kUp).size());
    const int downCount = int(PartClicks(need, kDown).size());
    // The corner clicks: a ups at (0, 0), b at (11, 0), e downs at (0, 7), f
    // at (11, 7).
    std::array<std::array<int, 8>, 8> leftCount{}, rightCount{};
    for (int a = 0; a < 8; ++a) {
      for (int e = 0; e < 8; ++e) {
        Need n = need;
        n[0][0] = Mod8(n[0][0] - a);
        n[0][7] = Mod8(n[0][7] - e);
        leftCount[a][e] = int(PartClicks(n, kLeft).size());
        n = need;
        n[11][0] = Mod8(n[11][0] - a);
        n[11][7] = Mod8(n[11][7] - e);
        rightCount[a][e] = int(PartClicks(n, kRight).size());
      }
    }
    std::array<int, 5> counts{};
    const int limit = best ? best->clicks : int(sequence.size());
    for (int total = 1; total <= limit; ++total) {
      ++counts[size_t(sequence[size_t(total - 1)])];
      const auto fits = [](int have, int needed) {
        return have >= needed && Mod8(have - needed) == 0;
      };
      bool found = false;
      for (int a = 0; a < 8 && !found; ++a) {
        for (int e = 0; e < 8 && !found; ++e) {
          if (!fits(counts[kLeft], leftCount[a][e])) continue;
          const int b = Mod8(counts[kUp] - upCount - a);
          const int f = Mod8(counts[kDown] - downCount - e);
          if (!fits(counts[kUp], upCount + a + b) || !fits(counts[kDown], downCount + e + f) ||
              !fits(counts[kRight], rightCount[b][f])) {
            continue;
          }
          if (best && best->clicks <= total) continue;
          Plan plan;
          plan.clicks = total;
          Need n = need;
          n[0][0] = Mod8(n[0][0] - a);
          n[0][7] = Mod8(n[0][7] - e);
          n[11][0] = Mod8(n[11][0] - b);
          n[11][7] = Mod8(n[11][7] - f);
          for (int d = kUp; d <= kRight; ++d) plan.byDirection[size_t(d)] = PartClicks(n, d);
          for (int i = 0; i < a; ++i) plan.byDirection[kUp].push_back({kUp, 0, 0});
          for (int i = 0; i < b; ++i) plan.byDirection[kUp].push_back({kUp, 11, 0});
          for (int i = 0; i < e; ++i) plan.byDirection[kDown].push_back({kDown, 0, 7});
          for (int i = 0; i < f; ++i) plan.byDirection[kDown].push_back({kDown, 11, 7});
          for (int d = kUp; d <= kRight; ++d) {
            auto& list = plan.byDirection[size_t(d)];
            while (int(list.size()) < counts[size_t(d)]) list.push_back(FreeClick(d));
          }
          best = plan;
          found = true;
        }
      }
      if (found) break;
    }
  }
  return best;
}

// The directions of the clicks of a game: normal play cycles; hard play
// draws after every click from the random numbers the deal left.
std::vector<int> Directions(bool hard, platform::Random random, int count) {
  std::vector<int> directions;
  int direction = kUp;
  for (int i = 0; i < count; ++i) {
    directions.push_back(direction);
    if (!hard) {
      direction = direction % kRight + 1;
      continue;
    }
    const int drawn = platform::Floor(double{random.NextRandom()} * 5);
    direction = drawn != 0 ? drawn : platform::Floor(double{random.NextRandom()} * 4) + 1;
  }
  return directions;
}

std::optional<uint32_t> ParseClock(const std::string& text) {
  int h, m, s, cs;
  char tail;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &s, &cs, &tail) != 4) return {};
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || cs < 0 || cs > 99) return {};
  return uint32_t(((h * 60 + m) * 60 + s) * 100 + cs);
}

int Usage(const std::string& message) {
  std::cerr << "tessaro_solve: " << message << "\n"
            << "usage: tessaro_solve [--clock HH:MM:SS.CC] [--mode normal|hard]"
               " [--summary-text FILE] [--summary-shot FILE] [--out FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string clock = "12:00:00.00";
  std::string mode = "normal";
  std::string summaryText, summaryShot, out;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value for " + option);
    const std::string value = argv[++i];
    if (option == "--clock") {
      clock = value;
    } else if (option == "--mode") {
      mode = value;
    } else if (option == "--summary-text") {
      summaryText = value;
    } else if (option == "--summary-shot") {
      summaryShot = value;
    } else if (option == "--out") {
      out = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  const auto time_cs = ParseClock(clock);
  if (!time_cs) return Usage("bad clock " + clock);
  if (mode != "normal" && mode != "hard") return Usage("bad mode " + mode);
  const bool hard = mode == "hard";

  // Deal as the program does: seed from the clock, make the pieces, deal.
  pc::MachineOptions options;
  options.timeOfDay_cs = *time_cs;
  pc::Machine machine(options);
  game::Game g(machine);
  g.random.SeedRandom(g.keyboard.SecondsSinceMidnight());
  g.screen.SetGraphicsMode();
  g.MakePieces();
  g.InitTables();
  g.DealBoard();
  Board board{};
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) board[c][r] = g.Board[c][r];
  }

  const std::vector<int> sequence = Directions(hard, g.random, 4000);
  const auto plan = MakePlan(board, sequence);
  if (!plan) {
    std::cerr << "tessaro_solve: no plan found\n";
    return 1;
  }

  // Lay the clicks out along the direction sequence, simulating the board;
  // stop at the first win.
  std::vector<Click> clicks;
  std::array<size_t, 5> next{};
  int flips = 0;
  bool won = false;
  for (int i = 0; i < plan->clicks && !won; ++i) {
    const int d = sequence[size_t(i)];
    const Click click = plan->byDirection[size_t(d)][next[size_t(d)]++];
    for (const auto& [c, r] : RunOf(click)) board[c][r] = (board[c][r] + 1) % 8;
    flips += int(RunOf(click).size());
    clicks.push_back(click);
    won = Solved(board);
  }
  if (!won) {
    std::cerr << "tessaro_solve: the plan does not win\n";
    return 1;
  }

  std::ostringstream script;
  script << "# Tessaro: a won game, " << mode << " play, written by tessaro_solve.\n"
         << "# args: --clock " << clock << "\n"
         << "# clicks " << clicks.size() << " flips " << flips << "\n"
         << "settle\n"
         << "key " << (hard ? "0" : "1") << "\n"
         << "settle\n";
  for (size_t i = 0; i < clicks.size(); ++i) {
    // The middle of the cell, in screen pixels.
    script << "click " << 25 * clicks[i].column + 11 << " " << 25 * clicks[i].row + 10 << "\n";
    // After the winning click the colours keep turning: no settle then.
    if (i + 1 < clicks.size()) script << "settle\n";
  }
  script << "# The celebration runs until a key; then the summary.\n"
         << "wait 2000\n"
         << "key Space\n"
         << "wait 5000\n";
  if (!summaryText.empty()) script << "text " << summaryText << "\n";
  if (!summaryShot.empty()) script << "shot " << summaryShot << "\n";
  script << "key Space\n";

  if (out.empty()) {
    std::cout << script.str();
  } else {
    std::ofstream file(out, std::ios::binary);
    file << script.str();
    if (!file) {
      std::cerr << "tessaro_solve: cannot write " << out << "\n";
      return 1;
    }
  }
  return 0;
}
