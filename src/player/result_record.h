// One finished game as a line of tab-separated values: the form of the
// window's results file and of the page's stored results alike.
//
//   date        clock        mode    outcome  clicks  flips  hints  par
//   2026-12-24  12:00:00.00  normal  win      41      310    0      38
//
// The date is the player's local date when the game ended; the clock is the
// emulated time of day the game started at, which names the board (the same
// clock deals the same board), so a board's best result is found by clock and
// mode. The outcome is win, quit (Escape) or left (F2 or F3 in the middle
// of the game). Par is "-" when the solver had not given it by the end of the
// game.
//
// Each field has its range (Writable), and every record in range makes a line
// that ParseResult reads back equal: the writer never writes a line the
// reader refuses.
//
// A file of results begins with its header (ResultsHeader): a line that
// names the format's version, then the columns. A later version may add
// columns at the ends of the lines, never change the ones before them, so
// that an older program still reads the results it knows of. The first files
// (version 1) had the column line alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace player {

// How a game ended; each has its word in the table of result_record.cpp. A
// game left is one the player went on from to another board while it was
// being played.
enum class Outcome : uint8_t { kQuit, kWin, kLeft };

struct ResultRecord {
  std::string date;  // YYYY-MM-DD
  uint32_t clock_cs = 0;
  int16_t gameMode = 1;  // 1 normal, 0 hard
  Outcome outcome = Outcome::kQuit;
  int clicks = 0;
  int flips = 0;
  int hints = 0;
  int undos = 0;
  std::optional<int> par;
  bool operator==(const ResultRecord&) const = default;
};

// The line naming the columns.
inline constexpr std::string_view kResultHeader =
    "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar";

// The version of the lines this program writes, and the first line of a file
// of them: "# tessaro results 2".
inline constexpr int kResultsVersion = 2;
inline constexpr std::string_view kResultsVersionLine = "# tessaro results 2";
// Both lines of the header, each with its line end.
std::string ResultsHeader();
// The version a file's first line names (without its line end): 1 for the
// column line alone, N for "# tessaro results N"; none for any other line.
std::optional<int> ResultsVersionOf(std::string_view firstLine);

// One rule for line ends, for every line of a results file: a line ends at
// "\n", and a "\r" just before it belongs to the line end.
std::string_view WithoutLineEnd(std::string_view line);

// The ranges of the fields: a date of the form, a clock within the day, mode
// 0 or 1, the game's 16-bit counts for clicks and flips (in a pair that a
// game can show, as ParseResult asks), hints and par from 0 to the largest
// int.
bool Writable(const ResultRecord& record);

// The record's line, without the line end; the record must be Writable.
std::string FormatResult(const ResultRecord& record);

// The record of a line (its line end allowed); none when the line is not one
// this program writes, counts that no game shows included (fewer flips than
// clicks, or more than twelve a click). A line of a later version (`version`
// above kResultsVersion) may carry further fields after ours, which are
// passed over.
std::optional<ResultRecord> ParseResult(std::string_view line, int version = kResultsVersion);

// The fewest clicks of a win on the board of `clock_cs` in `gameMode`.
std::optional<int> BestOnBoard(std::span<const ResultRecord> records, uint32_t clock_cs,
                               int16_t gameMode);

}  // namespace player
