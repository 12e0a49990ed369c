// The daily board: each date's clock by the fixed rule, a board of its own
// for every date of 65,536 days in a row, and --daily dealing today's board
// in the headless run and the solver.
#include "player/daily_board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "host/common/options.h"
#include "pc/clock_text.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using player::DailyClock;
using player::Date;

// The rule worked by hand (in another language) for these dates.
TEST(DailyBoard, FixedDatesGiveFixedClocks) {
  struct Case {
    Date date;
    uint32_t clock_cs;
    const char* clock;
  };
  const Case cases[] = {
      {{2000, 1, 1}, 3276802, "09:06:08.02"},   {{2026, 12, 24}, 3284058, "09:07:20.58"},
      {{2026, 12, 25}, 3410630, "09:28:26.30"}, {{1999, 12, 31}, 3355030, "09:19:10.30"},
      {{2024, 2, 29}, 3294398, "09:09:03.98"},  {{9999, 12, 31}, 3361867, "09:20:18.67"},
      {{1, 1, 1}, 3469198, "09:38:11.98"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(player::FormatDate(test.date));
    EXPECT_EQ(DailyClock(test.date.year, test.date.month, test.date.day), test.clock_cs);
    EXPECT_EQ(pc::FormatClockText(test.clock_cs), test.clock);
  }
}

Date NextDay(Date date) {
  ++date.day;
  if (!player::IsValidDate(date)) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

// Every clock is a time of day, and no two of 65,536 days in a row share
// one, nor, for the first years of them, a board.
TEST(DailyBoard, TheNoteNamesTheDateAndTheModeKeys) {
  EXPECT_EQ(player::DailyBoardNote(Date{2026, 12, 5}), "Daily board 2026-12-05: 1 normal 0 hard");
}

// Which board the next game is on: D's daily board before all, the same
// board as it was (daily or not), or the time of day's; a game continued
// keeps its clock, and is the daily game only on today's daily board.
TEST(DailyBoard, TheNextBoardIsTheOneAskedFor) {
  const Date christmas{2026, 12, 25};
  const uint32_t christmasClock = DailyClock(2026, 12, 25);
  const player::GameBoard plain{3284058, std::nullopt};
  const player::GameBoard daily{DailyClock(2026, 12, 24), Date{2026, 12, 24}};
  struct Case {
    const char* what;
    player::GameBoard now;
    bool sameBoard;
    std::optional<Date> dailyAsked;
    player::GameBoard next;
  };
  const Case cases[] = {
      {"a new board: the time of day's", plain, false, std::nullopt, {4000000, std::nullopt}},
      {"a new board after a daily one", daily, false, std::nullopt, {4000000, std::nullopt}},
      {"the same board", plain, true, std::nullopt, plain},
      {"the same daily board", daily, true, std::nullopt, daily},
      {"D: the daily board of its date", plain, false, christmas, {christmasClock, christmas}},
      {"D at the same board's prompt", daily, true, christmas, {christmasClock, christmas}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const player::GameBoard next = player::NextBoard(c.now, c.sameBoard, c.dailyAsked, 4000000);
    EXPECT_EQ(next.clock_cs, c.next.clock_cs);
    EXPECT_EQ(next.daily.has_value(), c.next.daily.has_value());
    if (next.daily && c.next.daily) {
      EXPECT_EQ(player::FormatDate(*next.daily), player::FormatDate(*c.next.daily));
    }
  }
  EXPECT_TRUE(player::ContinuedBoard(christmasClock, christmas).daily);
  EXPECT_FALSE(player::ContinuedBoard(christmasClock, Date{2026, 12, 26}).daily);
  EXPECT_FALSE(player::ContinuedBoard(christmasClock, std::nullopt).daily);
  EXPECT_EQ(player::ContinuedBoard(3284058, christmas).clock_cs, 3284058u);
}

TEST(DailyBoard, DifferentDatesDifferInClockAndBoard) {
  std::set<uint32_t> clocks;
  std::set<solver::Board> boards;
  Date date{2020, 1, 1};
  for (int day = 0; day < 65536; ++day, date = NextDay(date)) {
    const uint32_t clock = DailyClock(date.year, date.month, date.day);
    ASSERT_LT(clock, 8640000u) << player::FormatDate(date);
    ASSERT_TRUE(clocks.insert(clock).second) << player::FormatDate(date);
    if (day < 1000) {
      ASSERT_TRUE(boards.insert(solver::DealFor(1, clock).board).second)
          << player::FormatDate(date) << " deals an earlier date's board";
    }
  }
}

TEST(DailyBoard, DatesAreReadStrictly) {
  const std::pair<const char*, bool> cases[] = {
      {"2026-12-24", true},  {"2024-02-29", true},  {"2000-02-29", true},   {"0001-01-01", true},
      {"2026-02-29", false}, {"1900-02-29", false}, {"2026-04-31", false},  {"2026-13-01", false},
      {"0000-01-01", false}, {"2026-1-01", false},  {"2026-12-24x", false}, {"2026/12/24", false},
      {"", false},           {"+026-12-24", false}, {"2026-00-10", false},
  };
  for (const auto& [text, valid] : cases) {
    SCOPED_TRACE(text);
    const auto date = player::ParseDate(text);
    EXPECT_EQ(date.has_value(), valid);
    if (date) {
      EXPECT_EQ(player::FormatDate(*date), text);
    }
  }
}

// The date a test gives, for the program it runs.
class Today {
 public:
  explicit Today(const char* date) { setenv("TESSARO_TODAY", date, 1); }
  ~Today() { unsetenv("TESSARO_TODAY"); }
};

// --daily is --clock with the date's clock, headless and in the solver; with
// --clock, or a date that is not one, it is a usage error.
TEST(DailyBoard, DailyDealsTodaysBoard) {
  namespace fs = std::filesystem;
  using testing_support::ReadFile;
  using testing_support::RunTessaro;
  const fs::path dir = testing_support::ScratchDirectory("daily");
  const std::string script = "settle\nkey 1\nsettle\nshot board.png\ntext board.txt\n";
  Today today("2026-12-24");
  const auto daily = RunTessaro(dir, "--headless --daily", script);
  EXPECT_EQ(daily.status, 3) << daily.err;
  const std::string dailyBoard = ReadFile(dir / "board.png");
  const auto byClock = RunTessaro(dir, "--headless --clock 09:07:20.58", script);
  EXPECT_EQ(byClock.status, 3) << byClock.err;
  EXPECT_EQ(ReadFile(dir / "board.png"), dailyBoard);
  const auto noon = RunTessaro(dir, "--headless", script);
  EXPECT_EQ(noon.status, 3) << noon.err;
  EXPECT_NE(ReadFile(dir / "board.png"), dailyBoard);

  const auto solved = RunTessaro(dir, "--solve normal --daily", "");
  EXPECT_EQ(solved.status, 0) << solved.err;
  EXPECT_EQ(solved.out, RunTessaro(dir, "--solve normal --clock 09:07:20.58", "").out);
  Today christmas("2026-12-25");
  EXPECT_NE(RunTessaro(dir, "--solve normal --daily", "").out, solved.out);

  const auto withClock = RunTessaro(dir, "--headless --daily --clock 12:00:00.00", script);
  EXPECT_EQ(withClock.status, 2);
  EXPECT_NE(withClock.err.find("--clock"), std::string::npos) << withClock.err;
  Today bad("2026-02-30");
  const auto badDate = RunTessaro(dir, "--headless --daily", script);
  EXPECT_EQ(badDate.status, 2);
  EXPECT_EQ(badDate.err, "tessaro: --daily: TESSARO_TODAY='2026-02-30' is not a date YYYY-MM-DD\n");
}

}  // namespace
