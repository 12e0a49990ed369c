/*
 * Gives every valid date a fixed clock value for its daily board, and chooses the board to play
 * next. A date becomes a day number, which is scattered over 65536 steps and turned into a time in
 * hundredths of a second. No daily clock is stored: a continued board is recognised by working out
 * today's clock again and comparing.
 */
#include "player/daily_board.h"

#include "pc/clock_text.h"

namespace player {

namespace {

constexpr uint32_t kFirstStep_cs = (9 * 3600 + 6 * 60 + 8) * 100;  // 09:06:08.00, 32768 s
constexpr uint32_t kSteps = 65536;
// Odd, so it shares no factor with 65536, and 65536 days in a row give different steps.
constexpr uint32_t kStride = 40503;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar, the year
// counted from March so that the leap day comes last.
int64_t DaysFromCivil(int year, int month, int day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = y / 400;  // years are positive
  const int64_t yearOfEra = y - era * 400;
  // Months count from March as 0; (153 * m + 2) / 5 is the days before month m, so April gives 155
  // / 5 = 31.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra;
}

}  // namespace

bool IsValidDate(const Date& date) {
  // The month is tested before DaysInMonth uses it as an index.
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&text](size_t from, size_t length) {
    int value = 0;
    for (size_t at = from; at < from + length; ++at) {
      // -1 is out of range for year, month and day alike, so IsValidDate rejects it.
      if (text[at] < '0' || text[at] > '9') return -1;
      value = value * 10 + (text[at] - '0');
    }
    return value;
  };
  const Date date{number(0, 4), number(5, 2), number(8, 2)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::string FormatDate(const Date& date) {
  std::string text;
  pc::AppendZeroPadded(text, date.year, 4);
  text += '-';
  pc::AppendZeroPadded(text, date.month, 2);
  text += '-';
  pc::AppendZeroPadded(text, date.day, 2);
  return text;
}

int64_t DayNumber(const Date& date) {
  return DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(2000, 1, 1);
}

uint32_t DailyClock(int year, int month, int day) {
  const int64_t n = DayNumber(Date{year, month, day});
  // The remainder of a negative number is negative, so dates before 2000 are shifted up: day -1
  // becomes 65535.
  const uint64_t wrapped = static_cast<uint64_t>(((n % kSteps) + kSteps) % kSteps);
  const uint32_t k = static_cast<uint32_t>(wrapped * kStride % kSteps);
  // Steps lie 3.125 hundredths apart, rounded down, so no two share a clock. 2000-01-01 has k = 0
  // and gives 3276800 + 33 / 16 = 3276802.
  return kFirstStep_cs + (50 * k + 33) / 16;
}

std::string DailyBoardNote(const Date& date) {
  return "Daily board " + FormatDate(date) + ": 1 normal 0 hard";
}

GameBoard NextBoard(const GameBoard& now, bool sameBoard, std::optional<Date> dailyAsked,
                    uint32_t timeOfDay_cs) {
  // A requested daily board wins over replaying the same one.
  if (dailyAsked)
    return {DailyClock(dailyAsked->year, dailyAsked->month, dailyAsked->day), dailyAsked};
  if (sameBoard) return now;
  return {timeOfDay_cs, std::nullopt};
}

GameBoard ContinuedBoard(uint32_t clock_cs, std::optional<Date> today) {
  // A daily board from another day has a different clock and so continues without a date.
  const bool daily = today && clock_cs == DailyClock(today->year, today->month, today->day);
  return {clock_cs, daily ? today : std::nullopt};
}

}  // namespace player
