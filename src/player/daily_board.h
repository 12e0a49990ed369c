// The daily board: the clock that deals the board of a date, the same for
// every player on that date.
//
// The game draws its board from its random numbers, which the clock seeds
// with its seconds since midnight; of the 8,640,000 clocks of a day only
// 65,536 seeds come out, one board each. A hash of the date would meet an
// earlier date's board about once a year. The rule below gives each date
// of 65,536 days in a row (nearly 180 years) a board of its own:
//
//   n = the date's day number, 1 January 2000 being 0 (earlier dates below
//       0), in the Gregorian calendar;
//   k = n x 40503, modulo 65536 (40503, odd, is 65536 over the golden
//       ratio: consecutive days land far apart);
//   the clock is 09:06:08.00 plus (50 k + 33) / 16 hundredths, rounded down.
//
// From 09:06:08 on, for 2048 seconds, the seed takes a new value every 1/32
// of a second (3.125 hundredths); the clock of k is at the middle of the
// k-th of those 65,536 steps, between 09:06:08.02 and 09:40:15.98.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace player {

struct Date {
  int year = 2000;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length
};

bool IsValidDate(const Date& date);
// "YYYY-MM-DD", a real date; nothing otherwise.
std::optional<Date> ParseDate(std::string_view text);
std::string FormatDate(const Date& date);

// Days from 1 January 2000 to the date.
int64_t DayNumber(const Date& date);

// The clock, in hundredths of a second since midnight, that deals the
// date's board. The date must be valid.
uint32_t DailyClock(int year, int month, int day);

// The board a game is on: the clock that deals it, and the date whose
// daily board it is (none: the board of a time of day, or of --clock).
struct GameBoard {
  uint32_t clock_cs = 0;
  std::optional<Date> daily;
};
// The board after the player asks for another: the daily board of the
// date D asked for, the same board again (daily or not), or else the board
// of the time of day now.
GameBoard NextBoard(const GameBoard& now, bool sameBoard, std::optional<Date> dailyAsked,
                    uint32_t timeOfDay_cs);
// The board of a game kept from the last run and continued on its own
// clock: still the daily game when that clock deals today's daily board.
GameBoard ContinuedBoard(uint32_t clock_cs, std::optional<Date> today);

// The status line's notes of the daily board: the board D asked for, and
// none when the date is unknown.
std::string DailyBoardNote(const Date& date);
constexpr std::string_view kNoDailyBoardNote = "No daily board: the date is unknown";

}  // namespace player
