// The result line and the replay link: each form read back to what was
// written, and the lines and links this program never writes refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "player/replay_link.h"
#include "player/result_record.h"

namespace {

using player::BoardCell;
using player::Outcome;
using player::ResultRecord;

ResultRecord Sample() {
  ResultRecord r;
  r.date = "2026-12-24";
  r.clock_cs = 12u * 360000u + 34u * 6000u + 56u * 100u + 7u;
  r.gameMode = 0;
  r.outcome = Outcome::kWin;
  r.clicks = 41;
  r.flips = 310;
  r.hints = 2;
  r.par = 38;
  return r;
}

TEST(ResultRecord, LineIsTheDocumentedTabSeparatedForm) {
  EXPECT_EQ(player::FormatResult(Sample()),
            "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38\t0\t0");
  // Clicks taken back, and a game on the daily board.
  ResultRecord daily = Sample();
  daily.undos = 3;
  daily.daily = true;
  EXPECT_EQ(player::FormatResult(daily),
            "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38\t3\t1");
  ResultRecord quit = Sample();
  quit.gameMode = 1;
  quit.outcome = Outcome::kQuit;
  quit.par.reset();
  quit.clicks = -32768;
  EXPECT_EQ(player::FormatResult(quit),
            "2026-12-24\t12:34:56.07\tnormal\tquit\t-32768\t310\t2\t-\t0\t0");
  // A game the player went on from to another board.
  ResultRecord left = Sample();
  left.outcome = Outcome::kLeft;
  EXPECT_EQ(player::FormatResult(left),
            "2026-12-24\t12:34:56.07\thard\tleft\t41\t310\t2\t38\t0\t0");
}

TEST(ResultRecord, ReadsBackWhatItWrites) {
  ResultRecord unknownPar = Sample();
  unknownPar.par.reset();
  ResultRecord midnight = Sample();
  midnight.clock_cs = 0;
  ResultRecord lastMoment = Sample();
  lastMoment.clock_cs = 24u * 360000u - 1u;
  ResultRecord left = Sample();
  left.outcome = Outcome::kLeft;
  // The bounds of the counts: no click; one coin a click; a whole row a
  // click; the flips wrapped after enough clicks; both wrapped.
  std::vector<ResultRecord> counts;
  for (const auto& [clicks, flips] : std::vector<std::pair<int, int>>{
           {0, 0}, {40, 40}, {40, 480}, {2730, 32760}, {2731, -32764}, {-32768, 310}}) {
    counts.push_back(Sample());
    counts.back().clicks = clicks;
    counts.back().flips = flips;
  }
  ResultRecord dailyWithUndos = Sample();
  dailyWithUndos.undos = 12;
  dailyWithUndos.daily = true;
  std::vector<ResultRecord> records = {Sample(),   unknownPar, midnight,
                                       lastMoment, left,       dailyWithUndos};
  records.insert(records.end(), counts.begin(), counts.end());
  for (const ResultRecord& r : records) {
    SCOPED_TRACE(player::FormatResult(r));
    EXPECT_EQ(player::ParseResult(player::FormatResult(r)), r);
    EXPECT_EQ(player::ParseResult(player::FormatResult(r) + "\r\n"), r);
  }
}

TEST(ResultRecord, EveryRecordInItsRangesReadsBackEqual) {
  // The ends of each field's range: what the writer may write, the reader
  // reads.
  struct Case {
    const char* name;
    void (*change)(ResultRecord&);
  };
  const Case cases[] = {
      {"hints past 16 bits", [](ResultRecord& r) { r.hints = 32768; }},
      {"hints at the most", [](ResultRecord& r) { r.hints = INT_MAX; }},
      {"no hints", [](ResultRecord& r) { r.hints = 0; }},
      {"undos at the most", [](ResultRecord& r) { r.undos = INT_MAX; }},
      {"a daily game", [](ResultRecord& r) { r.daily = true; }},
      {"par past 16 bits", [](ResultRecord& r) { r.par = 40000; }},
      {"par at the most", [](ResultRecord& r) { r.par = INT_MAX; }},
      {"par 0", [](ResultRecord& r) { r.par = 0; }},
      {"counts at the least", [](ResultRecord& r) { r.clicks = r.flips = -32768; }},
      {"counts at the most", [](ResultRecord& r) { r.clicks = r.flips = 32767; }},
      {"the day's last moment", [](ResultRecord& r) { r.clock_cs = 24u * 360000u - 1u; }},
      {"a quit in normal play",
       [](ResultRecord& r) {
         r.outcome = Outcome::kQuit;
         r.gameMode = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultRecord r = Sample();
    c.change(r);
    ASSERT_TRUE(player::Writable(r));
    EXPECT_EQ(player::ParseResult(player::FormatResult(r)), r);
  }
  // Out of range: refused before it is written.
  const Case outside[] = {
      {"negative hints", [](ResultRecord& r) { r.hints = -1; }},
      {"negative par", [](ResultRecord& r) { r.par = -1; }},
      {"negative undos", [](ResultRecord& r) { r.undos = -1; }},
      {"clicks past 16 bits", [](ResultRecord& r) { r.clicks = 32768; }},
      {"a clock past the day", [](ResultRecord& r) { r.clock_cs = 24u * 360000u; }},
      {"mode 2", [](ResultRecord& r) { r.gameMode = 2; }},
      {"an outcome with no word", [](ResultRecord& r) { r.outcome = static_cast<Outcome>(99); }},
      {"a date of another form", [](ResultRecord& r) { r.date = "24.12.2026"; }},
      // Counts that no game shows, which the reader refuses.
      {"more than twelve flips a click",
       [](ResultRecord& r) {
         r.clicks = 511;
         r.flips = 17006;
       }},
      {"fewer flips than clicks",
       [](ResultRecord& r) {
         r.clicks = 41;
         r.flips = 40;
       }},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(c.name);
    ResultRecord r = Sample();
    c.change(r);
    EXPECT_FALSE(player::Writable(r));
  }
}

TEST(ResultRecord, OneRuleForLineEndsAndTheVersionOfAFirstLine) {
  EXPECT_EQ(player::WithoutLineEnd("a\tb\n"), "a\tb");
  EXPECT_EQ(player::WithoutLineEnd("a\tb\r\n"), "a\tb");
  EXPECT_EQ(player::WithoutLineEnd("a\tb"), "a\tb");
  // One line end, not any run of them.
  EXPECT_EQ(player::WithoutLineEnd("a\r\r\n"), "a\r");
  EXPECT_FALSE(player::ParseResult(player::FormatResult(Sample()) + "\r\r\n").has_value());
  EXPECT_FALSE(player::ParseResult(player::FormatResult(Sample()) + "\n\n").has_value());

  EXPECT_EQ(player::ResultsHeader(),
            "# tessaro results 3\n" + std::string(player::kResultHeader) + "\n");
  EXPECT_EQ(player::ResultsVersionOf(player::kResultHeaderV2), 1);
  EXPECT_EQ(player::ResultsVersionOf("# tessaro results 2"), 2);
  EXPECT_EQ(player::ResultColumns(1), player::kResultHeaderV2);
  EXPECT_EQ(player::ResultColumns(2), player::kResultHeaderV2);
  EXPECT_EQ(player::ResultColumns(3), player::kResultHeader);
  EXPECT_EQ(player::ResultsVersionOf(player::kResultsVersionLine), player::kResultsVersion);
  EXPECT_EQ(player::ResultsVersionOf("# tessaro results 17"), 17);
  for (const char* other :
       {"# tessaro results", "# tessaro results 1", "# tessaro results 02", "# tessaro results 2 ",
        "# tessaro results x", "date\tclock", player::kResultHeader.data()}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(player::ResultsVersionOf(other).has_value());
  }
  // A later version's lines may carry more columns after ours.
  const std::string later = player::FormatResult(Sample()) + "\tstreak\t3";
  EXPECT_FALSE(player::ParseResult(later).has_value());
  EXPECT_EQ(player::ParseResult(later, player::kResultsVersion + 1), Sample());
}

TEST(ResultRecord, RefusesLinesItNeverWrites) {
  const char* lines[] = {
      "",
      "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar",
      "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2",
      "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38\textra",
      "2026-13-24\t12:34:56.07\thard\twin\t41\t310\t2\t38",
      "2026-12-24\t24:00:00.00\thard\twin\t41\t310\t2\t38",
      "2026-12-24\t12:34:56.07\teasy\twin\t41\t310\t2\t38",
      "2026-12-24\t12:34:56.07\thard\tlost\t41\t310\t2\t38",
      "2026-12-24\t12:34:56.07\thard\twin\t4x1\t310\t2\t38",
      "2026-12-24\t12:34:56.07\thard\twin\t32768\t310\t2\t38",
      "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t-2\t38",
      "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t+38",
      // Counts no game shows: the flips of 40 clicks wrapped, fewer flips
      // than clicks, more than twelve a click.
      "2026-12-24\t12:34:56.07\tnormal\twin\t40\t-3\t0\t-",
      "2026-12-24\t12:34:56.07\tnormal\twin\t40\t39\t0\t-",
      "2026-12-24\t12:34:56.07\tnormal\twin\t40\t481\t0\t-",
      "2026-12-24\t12:34:56.07\tnormal\tquit\t0\t1\t0\t-",
      "2026-12-24 12:34:56.07 hard win 41 310 2 38",
      "\xff\xfe binary",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // As a line of version 2, and with the columns version 3 adds.
    EXPECT_FALSE(player::ParseResult(line, 2).has_value());
    EXPECT_FALSE(player::ParseResult(std::string(line) + "\t0\t0").has_value());
  }
  // The columns of version 3 hold a count and a 0 or a 1.
  const std::string eight = "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38";
  for (const char* end : {"", "\t0", "\t-1\t0", "\t0\t2", "\t0\tyes", "\t\t1", "\t0\t1\t"}) {
    SCOPED_TRACE(end);
    EXPECT_FALSE(player::ParseResult(eight + end).has_value());
  }
  // A line of version 3 is no line of version 2.
  EXPECT_FALSE(player::ParseResult(eight + "\t0\t0", 2).has_value());
}

TEST(ResultRecord, LinesOfEarlierVersionsReadWithNoUndosAndTheirDailyGamesByClock) {
  const std::string eight = "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38";
  for (const int version : {1, 2}) {
    SCOPED_TRACE(version);
    EXPECT_EQ(player::ParseResult(eight, version), Sample());
    // 24 December 2026 deals its board at 09:07:20.58; the next day at
    // another clock.
    ResultRecord daily = Sample();
    daily.clock_cs = 9u * 360000u + 7u * 6000u + 20u * 100u + 58u;
    daily.daily = true;
    EXPECT_EQ(player::ParseResult("2026-12-24\t09:07:20.58\thard\twin\t41\t310\t2\t38", version),
              daily);
    const auto nextDay =
        player::ParseResult("2026-12-25\t09:07:20.58\thard\twin\t41\t310\t2\t38", version);
    ASSERT_TRUE(nextDay.has_value());
    EXPECT_FALSE(nextDay->daily);
  }
  // Version 3 says so in its column, whatever the clock.
  EXPECT_FALSE(
      player::ParseResult("2026-12-24\t09:07:20.58\thard\twin\t41\t310\t2\t38\t0\t0")->daily);
  EXPECT_TRUE(player::ParseResult(eight + "\t5\t1")->daily);
  EXPECT_EQ(player::ParseResult(eight + "\t5\t1")->undos, 5);
}

TEST(ResultRecord, BestIsTheFewestClicksOfAWinOnTheSameClockAndMode) {
  ResultRecord a = Sample();  // hard, 41
  ResultRecord b = Sample();
  b.clicks = 30;
  b.outcome = Outcome::kQuit;  // a quit is no result to beat
  ResultRecord c = Sample();
  c.clicks = 35;
  ResultRecord d = Sample();
  d.clicks = 20;
  d.gameMode = 1;  // the same board in normal play is another game
  ResultRecord e = Sample();
  e.clicks = 10;
  e.clock_cs += 1;  // another board
  const std::vector<ResultRecord> records = {a, b, c, d, e};
  EXPECT_EQ(player::BestOnBoard(records, a.clock_cs, 0), 35);
  EXPECT_EQ(player::BestOnBoard(records, a.clock_cs, 1), 20);
  EXPECT_EQ(player::BestOnBoard(records, 0, 1), std::nullopt);
}

TEST(ReplayLink, MovesAreTwoCharactersACell) {
  const std::vector<BoardCell> moves = {{0, 0}, {11, 7}, {3, 2}};
  EXPECT_EQ(player::EncodeMoves(moves), "a1l8d3");
  EXPECT_EQ(player::DecodeMoves("a1l8d3"), moves);
  EXPECT_EQ(player::DecodeMoves(""), std::vector<BoardCell>{});
  for (const char* bad : {"a", "m1", "a9", "a0", "A1", "a1b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(player::DecodeMoves(bad).has_value());
  }
  const std::vector<BoardCell> off = {{12, 0}};
  EXPECT_THROW(player::EncodeMoves(off), std::invalid_argument);
}

TEST(ReplayLink, CompactCodeReadsBackWhateverTheGame) {
  // Every cell, in every place of a group of five, and every length of the
  // last group; both modes; the first and the last moment of the day.
  std::vector<BoardCell> every;
  for (int cell = 0; cell < 96; ++cell) every.push_back({cell / 8, cell % 8});
  for (size_t count = 0; count <= every.size(); ++count) {
    for (const auto& [clock_cs, mode] :
         {std::pair<uint32_t, int16_t>{0, 1}, {24u * 360000u - 1u, 0}, {4320000, 1}}) {
      player::ReplayLink link{clock_cs, mode,
                              std::vector<BoardCell>(every.begin(), every.begin() + count)};
      std::reverse(link.moves.begin(), link.moves.end() - (count > 0 ? 1 : 0));
      const std::string fragment = player::FormatReplayLink(link);
      SCOPED_TRACE(fragment);
      ASSERT_EQ(fragment.substr(0, 3), "#g=");
      EXPECT_EQ(fragment.find_first_not_of(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 3),
                std::string::npos);
      const player::LinkRead read = player::ReadLink(fragment);
      EXPECT_EQ(read.fault, "");
      EXPECT_EQ(read.replay, link);
      EXPECT_EQ(read.clock_cs, clock_cs);
    }
  }
  const std::vector<BoardCell> off = {{12, 0}};
  EXPECT_THROW(player::FormatReplayLink({0, 1, off}), std::invalid_argument);
  EXPECT_THROW(player::FormatReplayLink({24u * 360000u, 1, {}}), std::invalid_argument);
}

TEST(ReplayLink, CompactCodeIsAboutACharacterAClick) {
  // 113 clicks took 263 characters in the readable form.
  player::ReplayLink link{4320000, 1, {}};
  for (int i = 0; i < 113; ++i) link.moves.push_back({(i * 7) % 12, (i * 5) % 8});
  const std::string fragment = player::FormatReplayLink(link);
  EXPECT_EQ(fragment.size(), 3u + 129u + 2u);
  EXPECT_LE(fragment.size(), 113u * 6 / 5);
  // Hard play (0), then 4320000 = 0x41EB00 in 24 bits, and the check.
  EXPECT_EQ(player::FormatReplayLink({4320000, 0, {}}), "#g=IPWAAko");
}

constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Digits of a game code with the check a sound code ends with, to reach the
// faults behind it.
std::string Checked(std::string_view digits) {
  unsigned check = 0;
  for (char c : digits)
    check = (check * 31u + static_cast<unsigned>(kBase64Url.find(c)) + 1u) % 4093u;
  return std::string(digits) + kBase64Url[check / 64] + kBase64Url[check % 64];
}

// What a page's address names, read strictly: a malformed link is refused
// with what is wrong, and only a whole, sound one replays.
TEST(ReplayLink, AddressIsReadStrictly) {
  const std::string longEntry = "x=" + std::string(600, 'a');
  const player::ReplayLink game{12u * 360000u, 0, {{1, 2}, {5, 7}}};
  const std::string code = player::FormatReplayLink(game).substr(3);
  const std::string digits = code.substr(0, code.size() - 2);
  std::string filled = digits;  // the last digit's filling bits not zero
  filled.back() = kBase64Url[kBase64Url.find(filled.back()) | 1u];
  const uint32_t noon = 12u * 360000u;
  struct Case {
    std::string fragment;
    bool named;
    std::optional<uint32_t> clock_cs;
    bool replays;
    std::string fault;  // a part of it; empty: none
  };
  const Case cases[] = {
      // Boards.
      {"", false, std::nullopt, false, ""},
      {"#", false, std::nullopt, false, ""},
      {"#clock=08:15:30.25", true, 2973025, false, ""},
      {"#clock=08%3A15%3A30.25", true, 2973025, false, ""},
      {"#" + longEntry + "&clock=08:15:30.25", true, 2973025, false, ""},
      {"#clock=08:15:30.25&" + longEntry, true, 2973025, false, ""},
      {"#" + longEntry, false, std::nullopt, false, ""},
      {"#clock=8:15:30.25", true, std::nullopt, false,
       "the clock \"8:15:30.25\" is not HH:MM:SS.CC"},
      {"#clock=25:00:00.00&" + longEntry, true, std::nullopt, false, "is not HH:MM:SS.CC"},
      {"#clock=12:00:00.00%00abc", true, std::nullopt, false,
       "the clock \"12:00:00.00%00abc\" is not"},
      {"#clock=12:00:00.00%0", true, std::nullopt, false, "is not HH:MM:SS.CC"},
      {"#clock=12:00:00.00&clock=13:00:00.00", true, std::nullopt, false, "clock twice"},
      // The readable form of a game.
      {"#clock=12:00:00.00&mode=hard&moves=b3f8", true, noon, true, ""},
      {"moves=b3f8&x=1&mode=hard&clock=12:00:00.00", true, noon, true, ""},
      {"#clock=12:00:00.00&mode=h%61rd&moves=b%33f8", true, noon, true, ""},
      {"#clock=12:00:00.00&mode=hard&moves=b3f", true, noon, false, "an odd number of characters"},
      {"#clock=12:00:00.00&mode=hard&moves=b3m1", true, noon, false,
       "move 2 (\"m1\") is not a cell"},
      {"#clock=12:00:00.00&mode=hard&moves=b3f9", true, noon, false, "move 2 (\"f9\")"},
      {"#clock=12:00:00.00&mode=hard&moves=b3F8", true, noon, false, "move 2"},
      {"#clock=12:00:00.00&mode=hard&moves=b3%zz", true, noon, false, "broken %-escape"},
      {"#clock=12:00:00.00&mode=hard", true, noon, false, "names no moves"},
      {"#clock=12:00:00.00&moves=b3", true, noon, false, "names no mode"},
      {"#mode=hard&moves=b3", true, std::nullopt, false, "names no clock"},
      {"#clock=25:00:00.00&mode=hard&moves=b3", true, std::nullopt, false, "not HH:MM:SS.CC"},
      {"#clock=12:00:00.00&mode=easy&moves=b3", true, noon, false, "neither normal nor hard"},
      {"#clock=12:00:00.00&mode=hard&moves=b3&moves=b3", true, std::nullopt, false, "moves twice"},
      // The compact form.
      {"#g=" + code, true, noon, true, ""},
      {"#x=1&g=" + code + "&y", true, noon, true, ""},
      {"#g=" + code.substr(0, code.size() - 1), true, std::nullopt, false,
       "does not match its check"},
      {"#g=" + digits.substr(0, digits.size() - 1) + code.substr(code.size() - 2), true,
       std::nullopt, false, "does not match its check"},
      {"#g=" + code.substr(0, 3) + "x" + code.substr(4), true, std::nullopt, false,
       "does not match"},
      // 14 digits: 25 bits and 8 cells (53 bits) leave a whole digit over.
      {"#g=" + Checked("IPWAA" + std::string(9, 'A')), true, std::nullopt, false,
       "does not end where its last click does"},
      {"#g=" + Checked(filled), true, std::nullopt, false,
       "does not end where its last click does"},
      {"#g=" + code.substr(0, 3), true, std::nullopt, false, "cut short"},
      {"#g=", true, std::nullopt, false, "cut short"},
      {"#g=" + code.substr(0, 2) + "!" + code.substr(3), true, std::nullopt, false,
       "character 3 of the game code"},
      {"#g=" + code.substr(0, 2) + "%00" + code.substr(3), true, std::nullopt, false,
       "character 3 of the game code"},
      // 8,640,000 hundredths and more are past the day.
      {"#g=" + Checked("______"), true, std::nullopt, false, "past 23:59:59.99"},
      // Noon in hard play, then five cells as 33 bits of ones: past 96^5 - 1.
      {"#g=" + Checked("IPWAf_____"), true, std::nullopt, false,
       "a cell off the board (click 1 to 5)"},
      {"#g=" + code + "&clock=12:00:00.00", true, std::nullopt, false, "names its game twice"},
      {"#g=" + code + "&g=" + code, true, std::nullopt, false, "g twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment.substr(0, 60) + " (" + std::to_string(c.fragment.size()) + " bytes)");
    const player::LinkRead read = player::ReadLink(c.fragment);
    EXPECT_EQ(read.named, c.named);
    EXPECT_EQ(read.clock_cs, c.clock_cs);
    EXPECT_EQ(read.replay.has_value(), c.replays);
    if (c.replays) {
      EXPECT_EQ(read.replay, game);
    }
    if (c.fault.empty()) {
      EXPECT_EQ(read.fault, "");
    } else {
      EXPECT_NE(read.fault.find(c.fault), std::string::npos) << read.fault;
    }
    EXPECT_EQ(player::ParseReplayLink(c.fragment).has_value(), c.replays);
  }
}

}  // namespace
