// How a player is doing, by game mode, from the results kept: the games
// played and won, the best and the median clicks over par, the runs of days
// with a daily win, and the last games for a plot.
//
// The results file may hold millions of lines, so the figures are gathered
// a record at a time in memory that does not grow with the history:
//  - counts;
//  - the clicks over par of each win whose par is known, as a histogram of
//    whole numbers (at most one entry a value, and a win has at most 32767
//    clicks), from which the median comes exactly;
//  - the days with a daily win as runs of days in a row (one entry a run),
//    so that results kept out of date order still join up;
//  - the last kPlottedGames games.
//
// A daily win is a win the record marks as daily, counted for its date (the
// date whose board it is). Quits and games left count as played,
// never as won; a game whose par was not known has no clicks over par. A
// count of clicks that ran past 32767 (kept as a negative number) has no
// clicks over par either.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/daily_board.h"
#include "player/result_record.h"

namespace player {

inline constexpr size_t kPlottedGames = 50;

// One game of the plot.
struct PlottedGame {
  Outcome outcome = Outcome::kQuit;
  // Clicks over par of a win whose par is known.
  std::optional<int> overPar;
  bool operator==(const PlottedGame&) const = default;
};

struct ModeFigures {
  int64_t played = 0;
  int64_t won = 0;
  // Over the wins whose par is known.
  std::optional<int> bestOverPar;
  std::optional<double> medianOverPar;
  // Days in a row with a daily win: the run that reaches today (or
  // yesterday, as today's may still come), and the longest.
  int64_t currentRun_days = 0;
  int64_t longestRun_days = 0;
  // The last games, oldest first.
  std::vector<PlottedGame> last;
  bool operator==(const ModeFigures&) const = default;
};

struct Statistics {
  // By game mode: 0 hard, 1 normal.
  std::array<ModeFigures, 2> modes;
  bool Empty() const { return modes[0].played == 0 && modes[1].played == 0; }
  bool operator==(const Statistics&) const = default;
};

class StatisticsGatherer {
 public:
  // `today` is the player's date now, for the current run.
  explicit StatisticsGatherer(const Date& today) : today_(DayNumber(today)) {}

  // Forgets every record taken, for a reading that starts again.
  void Clear();
  void Add(const ResultRecord& record);
  Statistics Figures() const;

 private:
  struct Mode {
    int64_t played = 0;
    int64_t won = 0;
    int64_t overParCount = 0;
    // Clicks over par -> wins with it.
    std::map<int, int64_t> overPar;
    // First day -> last day of each run of days with a daily win.
    std::map<int64_t, int64_t> dailyRuns;
    // The last games, a ring: `lastCount` of them, the oldest at
    // `lastStart`.
    std::array<PlottedGame, kPlottedGames> last;
    size_t lastStart = 0;
    size_t lastCount = 0;
  };
  void AddDailyWin(Mode& mode, int64_t day);
  ModeFigures FiguresOf(const Mode& mode) const;

  int64_t today_;
  std::array<Mode, 2> modes_;
};

// What the panel and the page say for a history of no games.
inline constexpr std::string_view kNoGamesNote =
    "No games kept yet.\n\nEach game finished is counted here:\nwon, quit or left.";

// The table of figures as the panel and the page show it: each row's
// label, then its text for normal play and for hard play.
struct FigureRow {
  std::string_view label;
  std::string normal;
  std::string hard;
};
std::vector<FigureRow> FigureRows(const Statistics& statistics);

// The figures of a stored results text (the page's): its header, then one
// result a line; lines that are no result are passed over.
Statistics StatisticsOfText(std::string_view text, const Date& today);

// A mode's plot as the panel and the page draw it: its title ("Normal: last
// 3 games, clicks over par") and its scale, from the most clicks over par
// of its games (1 at the least) down to the fewest (0 at the most).
struct PlotFrame {
  std::string title;
  int high = 1;
  int low = 0;
};
PlotFrame PlotFrameOf(int gameMode, const ModeFigures& figures);

// "Normal" or "Hard", by the game's mode (0 hard).
std::string_view ModeName(int gameMode);

// The figures as JSON: {"normal": {...}, "hard": {...}, "rows": [...],
// "note": "..."}. Each mode has played, won, best and median (null when
// none), currentRun, longestRun, last, an array of {"outcome":
// "win"|"quit"|"left", "overPar": number|null}, and plot, its PlotFrame as
// {"title", "high", "low"}; rows are FigureRows as
// [label, normal, hard]; note is kNoGamesNote for a history of no games,
// else empty.
std::string StatisticsJson(const Statistics& statistics);

// Clicks over par as the panel and the page show it: "+3", "0", "-1",
// "+2.5"; "-" for none.
std::string OverParText(std::optional<double> overPar);

}  // namespace player
