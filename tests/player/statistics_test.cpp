// The statistics gathered from the results kept: counts, clicks over par,
// runs of days with a daily win and the last games, a record at a time.
#include "player/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using player::Date;
using player::ModeFigures;
using player::Outcome;
using player::ResultRecord;
using player::Statistics;
using player::StatisticsGatherer;

// Fixed, so that no test depends on the machine's clock. Runs of days are judged against it: one
// that ends on 23 or 24 December still counts as current, one that ends on the 22nd is over.
constexpr Date kToday{2026, 12, 24};
// The mode numbers are also the indices into Statistics::modes, so modes[kNormal] and modes[kHard]
// pick out the figures directly.
constexpr int16_t kNormal = 1;
constexpr int16_t kHard = 0;

// A game on a board that is not the daily one, as the daily mark is left at its default. The flips
// are twice the clicks so that a figure taken from the wrong count shows up: 41 clicks at par 38
// is +3, while its 82 flips would give +44.
ResultRecord Game(Outcome outcome, int clicks, std::optional<int> par, int16_t mode = kNormal) {
  ResultRecord record;
  record.date = "2026-12-20";
  // Noon, in hundredths of a second: 360000 to the hour.
  record.clock_cs = 12u * 360000u;
  record.gameMode = mode;
  record.outcome = outcome;
  record.clicks = clicks;
  record.flips = clicks * 2;
  record.par = par;
  return record;
}

ResultRecord Win(int clicks, std::optional<int> par, int16_t mode = kNormal) {
  return Game(Outcome::kWin, clicks, par, mode);
}

// A game on the daily board of `date`, kept as that date's.
ResultRecord Daily(const std::string& date, Outcome outcome = Outcome::kWin,
                   int16_t mode = kNormal) {
  // 40 clicks at par 38, so a daily win also adds +2 to the clicks over par. The noon clock and
  // the date that Game sets are replaced below.
  ResultRecord record = Game(outcome, 40, 38, mode);
  record.date = date;
  // The date must be one that ParseDate accepts, since its result is dereferenced at once.
  const Date day = *player::ParseDate(date);
  record.clock_cs = player::DailyClock(day.year, day.month, day.day);
  record.daily = true;
  return record;
}

// Feeds the records in the order given, as if read from a history kept oldest first. That order
// decides which games are the last ones; the runs of days must come out the same in any order.
Statistics Gather(const std::vector<ResultRecord>& records, Date today = kToday) {
  StatisticsGatherer gatherer(today);
  for (const ResultRecord& record : records) gatherer.Add(record);
  return gatherer.Figures();
}

TEST(Statistics, EmptyHistoryHasNoFigures) {
  const Statistics figures = Gather({});
  EXPECT_TRUE(figures.Empty());
  // Empty() alone could miss a stray figure, so each mode is also compared with a default one.
  for (const ModeFigures& mode : figures.modes) EXPECT_EQ(mode, ModeFigures{});
}

// Played, won, best and median over par for one mode, from a history.
TEST(Statistics, CountsAndClicksOverPar) {
  // An empty best or median means that no win had a usable par. It is distinct from 0, which is a
  // win exactly at par.
  struct Case {
    const char* name;
    std::vector<ResultRecord> records;
    int64_t played;
    int64_t won;
    std::optional<int> best;
    std::optional<double> median;
  };
  // Over par is clicks less par, taken from wins alone. With an even count the median is the mean
  // of the two middle values: 10, 1, 20 and 4 sort to 1, 4, 10, 20 and give 7; 2, 5, 2, 5 give
  // 3.5. The win with -32000 clicks is still played and won, but stays out of best and median, or
  // the best would be -32038 instead of 2.
  const Case cases[] = {
      {"one win", {Win(41, 38)}, 1, 1, 3, 3.0},
      {"a win at par", {Win(38, 38)}, 1, 1, 0, 0.0},
      {"a win under par", {Win(36, 38)}, 1, 1, -2, -2.0},
      {"ties at the best and the middle",
       {Win(42, 40), Win(45, 40), Win(42, 40), Win(45, 40)},
       4,
       4,
       2,
       3.5},
      {"odd count, the middle of a tie", {Win(43, 40), Win(41, 40), Win(43, 40)}, 3, 3, 1, 3.0},
      {"even count, the two middle values",
       {Win(50, 40), Win(41, 40), Win(60, 40), Win(44, 40)},
       4,
       4,
       1,
       7.0},
      {"no par known", {Win(41, std::nullopt), Win(50, std::nullopt)}, 2, 2, {}, {}},
      {"par known for some wins", {Win(41, std::nullopt), Win(45, 40)}, 2, 2, 5, 5.0},
      {"quits and games left are played, not won, and have no over par",
       {Game(Outcome::kQuit, 10, 38), Game(Outcome::kLeft, 70, 38), Win(40, 38)},
       3,
       1,
       2,
       2.0},
      {"only quits", {Game(Outcome::kQuit, 10, 38), Game(Outcome::kQuit, 0, {})}, 2, 0, {}, {}},
      {"a count of clicks that ran past 32767", {Win(-32000, 38), Win(40, 38)}, 2, 2, 2, 2.0},
      {"games of the other mode are not counted",
       {Win(40, 38), Win(30, 38, kHard), Game(Outcome::kQuit, 5, {}, kHard)},
       1,
       1,
       2,
       2.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Copied by value, because the Statistics it is taken from is a temporary that ends with this
    // statement.
    const ModeFigures normal = Gather(test.records).modes[kNormal];
    EXPECT_EQ(normal.played, test.played);
    EXPECT_EQ(normal.won, test.won);
    EXPECT_EQ(normal.bestOverPar, test.best);
    // Exact comparison of doubles is sound here: a median of whole numbers is whole or ends in a
    // half, and both are held exactly.
    EXPECT_EQ(normal.medianOverPar, test.median);
  }
}

// The median of many wins comes from the histogram exactly: a history of a
// thousand wins, over par 0 to 999 in a shuffled order.
TEST(Statistics, MedianOfManyWinsIsExact) {
  std::vector<ResultRecord> records;
  // 7919 shares no factor with 1000, so the remainders run through 0 to 999 once each, out of
  // order: 0, 919, 838 and so on.
  for (int k = 0; k < 1000; ++k) records.push_back(Win(40 + (k * 7919) % 1000, 40));
  const ModeFigures normal = Gather(records).modes[kNormal];
  EXPECT_EQ(normal.bestOverPar, 0);
  // The two middle values of 0 to 999 are 499 and 500.
  EXPECT_EQ(normal.medianOverPar, 499.5);
  // One far value makes the count odd, 1001, and moves the middle to 500. Were it dropped for
  // being so large, the median would stay at 499.5.
  records.push_back(Win(40 + 2000, 40));
  EXPECT_EQ(Gather(records).modes[kNormal].medianOverPar, 500.0);
}

TEST(Statistics, RunsOfDaysWithADailyWin) {
  // Each case brings its own today, since the current run depends on it and the longest does not.
  struct Case {
    const char* name;
    std::vector<ResultRecord> records;
    Date today;
    int64_t current;
    int64_t longest;
  };
  // The current run must end today or yesterday, so that a run is not lost before today's board is
  // played. In the leap day case today is 2 March and the run ends on the 1st, so all 3 days
  // count. In the joined case 1-2 and 4-5 December are two runs of 2 until the 3rd, added last,
  // makes them one of 5. Days after today still count towards the longest run.
  const Case cases[] = {
      {"one daily win today", {Daily("2026-12-24")}, kToday, 1, 1},
      {"a run up to yesterday goes on", {Daily("2026-12-22"), Daily("2026-12-23")}, kToday, 2, 2},
      {"a run that ended two days ago is over",
       {Daily("2026-12-21"), Daily("2026-12-22")},
       kToday,
       0,
       2},
      {"across a month's end",
       {Daily("2026-01-30"), Daily("2026-01-31"), Daily("2026-02-01")},
       {2026, 2, 1},
       3,
       3},
      {"across the leap day",
       {Daily("2024-02-28"), Daily("2024-02-29"), Daily("2024-03-01")},
       {2024, 3, 2},
       3,
       3},
      {"across the year's end", {Daily("2025-12-31"), Daily("2026-01-01")}, {2026, 1, 1}, 2, 2},
      {"a gap ends a run",
       {Daily("2026-12-10"), Daily("2026-12-11"), Daily("2026-12-12"), Daily("2026-12-14"),
        Daily("2026-12-24")},
       kToday,
       1,
       3},
      {"kept out of order, the days still join",
       {Daily("2026-12-23"), Daily("2026-12-21"), Daily("2026-12-24"), Daily("2026-12-22")},
       kToday,
       4,
       4},
      {"two runs joined by the day between them",
       {Daily("2026-12-01"), Daily("2026-12-02"), Daily("2026-12-04"), Daily("2026-12-05"),
        Daily("2026-12-03")},
       {2026, 12, 5},
       5,
       5},
      {"two daily wins on one day count one day",
       {Daily("2026-12-23"), Daily("2026-12-23"), Daily("2026-12-24")},
       kToday,
       2,
       2},
      {"a daily quit or a game left is no daily win",
       {Daily("2026-12-23", Outcome::kQuit), Daily("2026-12-24", Outcome::kLeft)},
       kToday,
       0,
       0},
      {"a daily win in the other mode is not this mode's",
       {Daily("2026-12-23", Outcome::kWin, kHard), Daily("2026-12-24")},
       kToday,
       1,
       1},
      {"a win on another board is no daily win", {Win(40, 38)}, kToday, 0, 0},
      {"days after today (a clock set back) do not make today's run",
       {Daily("2026-12-25"), Daily("2026-12-26")},
       kToday,
       0,
       2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ModeFigures normal = Gather(test.records, test.today).modes[kNormal];
    EXPECT_EQ(normal.currentRun_days, test.current);
    EXPECT_EQ(normal.longestRun_days, test.longest);
  }
}

// The record says which games were daily, not the clock: a win on the
// daily clock of its date that is not marked daily (F3 on a board dealt
// at that clock by --clock) is no daily win, and a marked one counts for
// its date whatever its clock.
TEST(Statistics, DailyWinsAreTheGamesMarkedDaily) {
  ResultRecord unmarked = Daily("2026-12-24");
  unmarked.daily = false;
  // The longest run is checked because it counts a day wherever it lies, so 0 shows that the day
  // was not taken at all.
  EXPECT_EQ(Gather({unmarked}).modes[kNormal].longestRun_days, 0);
  // Keeps the noon clock from Game, so the mark alone makes it a daily win.
  ResultRecord marked = Win(40, 38);
  marked.date = "2026-12-24";
  marked.daily = true;
  EXPECT_EQ(Gather({marked}).modes[kNormal].currentRun_days, 1);
}

TEST(Statistics, LastGamesOldestFirstAtMostFifty) {
  std::vector<ResultRecord> records;
  std::vector<player::PlottedGame> expected;
  for (int k = 0; k < 60; ++k) {
    // Over par k for the wins; every third game a quit.
    const bool quit = k % 3 == 2;
    // The quits carry a par of 0 and a click count, yet are expected below without an over par:
    // the outcome decides, not whether a par is known.
    records.push_back(quit ? Game(Outcome::kQuit, k, 0) : Win(40 + k, 40));
    // Of the 60 games the first ten drop out, leaving k from 10 to 59.
    if (k >= 10) {
      expected.push_back(quit ? player::PlottedGame{Outcome::kQuit, {}}
                              : player::PlottedGame{Outcome::kWin, k});
    }
  }
  // A game of the other mode is in its own plot.
  records.insert(records.begin() + 30, Win(41, 40, kHard));
  const Statistics figures = Gather(records);
  // The Hard win sits among the Normal games. If the modes shared one list of fifty, it would push
  // a Normal game out of this one.
  EXPECT_EQ(figures.modes[kNormal].last, expected);
  EXPECT_EQ(figures.modes[kNormal].played, 60);
  // The outer parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(figures.modes[kHard].last, (std::vector<player::PlottedGame>{{Outcome::kWin, 1}}));
}

// A reading that finds the file in need of mending starts again: what the
// first pass took is forgotten.
TEST(Statistics, ClearForgetsEverything) {
  StatisticsGatherer gatherer(kToday);
  gatherer.Add(Win(41, 38));
  // A daily win today, so that a day left behind by Clear would show as a current run of 1 at the
  // end.
  gatherer.Add(Daily("2026-12-24"));
  gatherer.Clear();
  EXPECT_TRUE(gatherer.Figures().Empty());
  // The same gatherer is used again after Clear. This win is not daily, so played must be 1, not
  // 3, and the run 0.
  gatherer.Add(Win(45, 40));
  EXPECT_EQ(gatherer.Figures().modes[kNormal].played, 1);
  EXPECT_EQ(gatherer.Figures().modes[kNormal].currentRun_days, 0);
}

TEST(Statistics, StoredTextIsReadLineByLine) {
  // The lines are made by FormatResult rather than written out, so the test follows the stored
  // format when that changes.
  const std::string winLine = player::FormatResult(Win(41, 38));
  const std::string quitLine = player::FormatResult(Game(Outcome::kQuit, 3, {}, kHard));
  // The page's form, with a stray line and CRLF.
  const std::string page = player::ResultsHeader() + winLine + "\r\n" + "not a result\n" + quitLine;
  // The carriage return must not spoil the win's line, the stray line must be passed over, and the
  // last line must count although nothing is added after it.
  const Statistics figures = player::StatisticsOfText(page, kToday);
  EXPECT_EQ(figures.modes[kNormal].won, 1);
  EXPECT_EQ(figures.modes[kNormal].bestOverPar, 3);
  EXPECT_EQ(figures.modes[kHard].played, 1);
  // A later version's lines carry columns after ours.
  const std::string later = "# tessaro results 4\n" + std::string(player::kResultHeader) +
                            "\tmore\n" + winLine + "\textra\n";
  // The extra column stands in both the header and the game's line, and neither may stop the win
  // from being read.
  EXPECT_EQ(player::StatisticsOfText(later, kToday).modes[kNormal].won, 1);
  EXPECT_TRUE(player::StatisticsOfText("", kToday).Empty());
}

TEST(Statistics, JsonNamesEveryFigure) {
  // The rows hold the figures as text ready to show, label first, then Normal and Hard, with a
  // sign on the over par figures. The mode objects hold the same figures as plain numbers.
  const std::string rows =
      "\"rows\":[[\"Games played\",\"2\",\"2\"],[\"Games won\",\"1\",\"2\"],"
      "[\"Best over par\",\"+3\",\"+4\"],[\"Median over par\",\"+3\",\"+5.5\"],"
      "[\"Daily wins in a row\",\"0\",\"0\"],[\"Longest daily run\",\"0\",\"0\"]]";
  // The whole text is compared, so the order of the keys is fixed as well. Hard's wins are +4 and
  // +7, hence the median 5.5; Normal's game left counts as played and has a null over par.
  EXPECT_EQ(player::StatisticsJson(Gather({Win(41, 38), Game(Outcome::kLeft, 5, {}),
                                           Win(44, 40, kHard), Win(47, 40, kHard)})),
            "{\"normal\":{\"played\":2,\"won\":1,\"best\":3,\"median\":3,\"currentRun\":0,"
            "\"longestRun\":0,\"last\":[{\"outcome\":\"win\",\"overPar\":3},"
            "{\"outcome\":\"left\",\"overPar\":null}],\"plot\":{\"title\":\"Normal: last 2 "
            "games, clicks over par\",\"high\":3,\"low\":0}},"
            "\"hard\":{\"played\":2,\"won\":2,\"best\":4,\"median\":5.5,\"currentRun\":0,"
            "\"longestRun\":0,\"last\":[{\"outcome\":\"win\",\"overPar\":4},"
            "{\"outcome\":\"win\",\"overPar\":7}],\"plot\":{\"title\":\"Hard: last 2 games, "
            "clicks over par\",\"high\":7,\"low\":0}}," +
                rows + ",\"note\":\"\"}");
  // No games: the figures empty, and the note that says so, its line feeds
  // escaped.
  const std::string empty = player::StatisticsJson(Statistics{});
  // Compares just the two mode objects, which come before the rows. With no games the plot still
  // spans 0 to 1, so its scale has a height.
  EXPECT_EQ(empty.substr(0, empty.find(",\"rows\"")),
            "{\"normal\":{\"played\":0,\"won\":0,\"best\":null,\"median\":null,\"currentRun\":0,"
            "\"longestRun\":0,\"last\":[],\"plot\":{\"title\":\"Normal: no games kept\","
            "\"high\":1,\"low\":0}},"
            "\"hard\":{\"played\":0,\"won\":0,\"best\":null,\"median\":null,\"currentRun\":0,"
            "\"longestRun\":0,\"last\":[],\"plot\":{\"title\":\"Hard: no games kept\","
            "\"high\":1,\"low\":0}}");
  // The doubled backslashes put a backslash and an n into the JSON, not a line feed. The whole
  // text is printed on failure.
  EXPECT_TRUE(empty.ends_with(
      "\"note\":\"No games kept yet.\\n\\nEach game finished is counted here:\\nwon, quit or "
      "left.\"}"))
      << empty;
}

// The plot's title counts the games; its scale holds every game's clicks
// over par, and the zero line, with room above it.
TEST(Statistics, PlotFrameTitlesAndScales) {
  // A game without a value in overPar is entered as a quit, one with a value as a win.
  struct Case {
    const char* what;
    std::vector<std::optional<int>> overPar;
    int gameMode;
    const char* title;
    int high;
    int low;
  };
  // The scale reaches at least from 0 to 1 and widens to fit the games: 5 and -2 give high 5 and
  // low -2, while a single game at par keeps 1 and 0. Games with no over par still count in the
  // title.
  const std::vector<Case> cases = {
      {"none", {}, 1, "Normal: no games kept", 1, 0},
      {"one at par", {0}, 0, "Hard: last game, clicks over par", 1, 0},
      {"over and under par",
       {5, -2, std::nullopt},
       1,
       "Normal: last 3 games, clicks over par",
       5,
       -2},
      {"none with a par",
       {std::nullopt, std::nullopt},
       0,
       "Hard: last 2 games, clicks over par",
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the list of last games is filled in, so the number in the title must come from its
    // length and not from the played count.
    player::ModeFigures figures;
    for (const auto& value : c.overPar) {
      figures.last.push_back({value ? Outcome::kWin : Outcome::kQuit, value});
    }
    const player::PlotFrame plot = player::PlotFrameOf(c.gameMode, figures);
    EXPECT_EQ(plot.title, c.title);
    EXPECT_EQ(plot.high, c.high);
    EXPECT_EQ(plot.low, c.low);
  }
}

TEST(Statistics, OverParText) {
  // Zero takes no sign, and no value gives a dash. The large values check that no digit is lost
  // and no exponent appears; 32766.5 is the median of 32766 and 32767.
  const std::pair<std::optional<double>, const char*> cases[] = {
      {3.0, "+3"},    {0.0, "0"}, {-1.0, "-1"},        {2.5, "+2.5"},
      {-0.5, "-0.5"}, {{}, "-"},  {32767.0, "+32767"}, {32766.5, "+32766.5"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(player::OverParText(value), text);
  }
}

}  // namespace
