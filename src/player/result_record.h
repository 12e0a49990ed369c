// One finished game as a line of tab-separated values: the form of the
// window's results file and of the page's stored results alike.
//
//   date        clock        mode    outcome  clicks  flips  hints  par
//   2026-12-24  12:00:00.00  normal  win      41      310    0      38
//
// The date is the player's local date when the game ended; the clock is the
// emulated time of day the game started at, which names the board (the same
// clock deals the same board), so a board's best result is found by clock and
// mode. Par is "-" when the solver had not given it by the end of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace player {

enum class Outcome : uint8_t { kQuit, kWin };

struct ResultRecord {
  std::string date;  // YYYY-MM-DD
  uint32_t clock_cs = 0;
  int16_t gameMode = 1;  // 1 normal, 0 hard
  Outcome outcome = Outcome::kQuit;
  int clicks = 0;
  int flips = 0;
  int hints = 0;
  std::optional<int> par;
  bool operator==(const ResultRecord&) const = default;
};

// The first line of a results file, naming the columns.
inline constexpr std::string_view kResultHeader =
    "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar";

// The record's line, without the line end.
std::string FormatResult(const ResultRecord& record);

// The record of a line (a trailing "\r" or "\n" is allowed); none when the
// line is not one this program writes, counts that no game shows included
// (fewer flips than clicks, or more than twelve a click).
std::optional<ResultRecord> ParseResult(std::string_view line);

// The fewest clicks of a win on the board of `clock_cs` in `gameMode`.
std::optional<int> BestOnBoard(std::span<const ResultRecord> records, uint32_t clock_cs,
                               int16_t gameMode);

// "HH:MM:SS.CC" and back, hours 0-23 (the form of --clock and of the page's
// address).
std::string FormatClockText(uint32_t clock_cs);
std::optional<uint32_t> ParseClockText(std::string_view text);

}  // namespace player
