// The result line and the replay link: each form read back to what was
// written, and the lines and links this program never writes refused.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "player/replay_link.h"
#include "player/result_record.h"

namespace {

using player::BoardCell;
using player::Outcome;
using player::ResultRecord;

// The clock counts hundredths of a second since midnight, so this one is 4320000 + 204000 + 5600 +
// 7 = 4529607, written 12:34:56.07. Mode 0 is written as hard and mode 1 as normal. The literal
// lines in the tests below repeat these values, so both must change together.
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
  EXPECT_EQ(player::FormatResult(Sample()), "2026-12-24\t12:34:56.07\thard\twin\t41\t310\t2\t38");
  ResultRecord quit = Sample();
  quit.gameMode = 1;
  quit.outcome = Outcome::kQuit;
  // An unknown par is written as a dash, which keeps the column in place and distinct from a par
  // of 0.
  quit.par.reset();
  quit.clicks = -32768;
  EXPECT_EQ(player::FormatResult(quit), "2026-12-24\t12:34:56.07\tnormal\tquit\t-32768\t310\t2\t-");
  // A game the player went on from to another board.
  ResultRecord left = Sample();
  left.outcome = Outcome::kLeft;
  EXPECT_EQ(player::FormatResult(left), "2026-12-24\t12:34:56.07\thard\tleft\t41\t310\t2\t38");
}

TEST(ResultRecord, ReadsBackWhatItWrites) {
  ResultRecord unknownPar = Sample();
  unknownPar.par.reset();
  // The two ends of the clock: 0 is 00:00:00.00, and 24 * 360000 - 1 = 8639999 is 23:59:59.99.
  ResultRecord midnight = Sample();
  midnight.clock_cs = 0;
  ResultRecord lastMoment = Sample();
  lastMoment.clock_cs = 24u * 360000u - 1u;
  ResultRecord left = Sample();
  left.outcome = Outcome::kLeft;
  for (const ResultRecord& r : {Sample(), unknownPar, midnight, lastMoment, left}) {
    SCOPED_TRACE(player::FormatResult(r));
    EXPECT_EQ(player::ParseResult(player::FormatResult(r)), r);
    // A line may still carry its line end, here a carriage return and newline; one such end is
    // dropped before the fields are read.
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
    // Asserted rather than expected, so that a record outside the ranges ends the test before it
    // reaches the writer.
    ASSERT_TRUE(player::Writable(r));
    EXPECT_EQ(player::ParseResult(player::FormatResult(r)), r);
  }
  // Out of range: refused before it is written.
  const Case outside[] = {
      {"negative hints", [](ResultRecord& r) { r.hints = -1; }},
      {"negative par", [](ResultRecord& r) { r.par = -1; }},
      {"clicks past 16 bits", [](ResultRecord& r) { r.clicks = 32768; }},
      {"a clock past the day", [](ResultRecord& r) { r.clock_cs = 24u * 360000u; }},
      {"mode 2", [](ResultRecord& r) { r.gameMode = 2; }},
      {"an outcome with no word", [](ResultRecord& r) { r.outcome = static_cast<Outcome>(99); }},
      {"a date of another form", [](ResultRecord& r) { r.date = "24.12.2026"; }},
  };
  // These only ask Writable and never format the record. The clock case is one hundredth past the
  // last moment accepted above: 8640000 against 8639999.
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
  // With one line end taken off, the first of these still ends in a carriage return and the second
  // in a newline, so the par field is no longer a plain number.
  EXPECT_FALSE(player::ParseResult(player::FormatResult(Sample()) + "\r\r\n").has_value());
  EXPECT_FALSE(player::ParseResult(player::FormatResult(Sample()) + "\n\n").has_value());

  EXPECT_EQ(player::ResultsHeader(),
            "# tessaro results 2\n" + std::string(player::kResultHeader) + "\n");
  // The column names alone as a first line mean version 1. A version line that claims 1 is refused
  // below, as are a missing number, a leading zero and a trailing space.
  EXPECT_EQ(player::ResultsVersionOf(player::kResultHeader), 1);
  EXPECT_EQ(player::ResultsVersionOf(player::kResultsVersionLine), player::kResultsVersion);
  EXPECT_EQ(player::ResultsVersionOf("# tessaro results 17"), 17);
  for (const char* other : {"# tessaro results", "# tessaro results 1", "# tessaro results 02",
                            "# tessaro results 2 ", "# tessaro results x", "date\tclock"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(player::ResultsVersionOf(other).has_value());
  }
  // A later version's lines may carry more columns after ours.
  const std::string later = player::FormatResult(Sample()) + "\tstreak\t3";
  EXPECT_FALSE(player::ParseResult(later).has_value());
  // Extra columns are passed over only when the caller says the line comes from a later version;
  // the default call above refuses the same line.
  EXPECT_EQ(player::ParseResult(later, player::kResultsVersion + 1), Sample());
}

TEST(ResultRecord, RefusesLinesItNeverWrites) {
  // The header is in the list because it must not count as a game. 32768 is one past the 16-bit
  // range of clicks, and +38 is refused although 38 is a valid par, since the writer puts no plus
  // sign.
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
      "2026-12-24 12:34:56.07 hard win 41 310 2 38",
      "\xff\xfe binary",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(player::ParseResult(line).has_value());
  }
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
  // The clicks are 41, 30, 35, 20 and 10. For a's clock in hard play, 30 drops out as a quit, 20
  // as the other mode and 10 as another clock, so 35 beats 41. In normal play only the 20 is left,
  // and clock 0 has no record, which gives nullopt.
  const std::vector<ResultRecord> records = {a, b, c, d, e};
  EXPECT_EQ(player::BestOnBoard(records, a.clock_cs, 0), 35);
  EXPECT_EQ(player::BestOnBoard(records, a.clock_cs, 1), 20);
  EXPECT_EQ(player::BestOnBoard(records, 0, 1), std::nullopt);
}

TEST(ReplayLink, MovesAreTwoCharactersACell) {
  // The letter is the column from a to l and the digit is the row counted from 1, so {11, 7}
  // becomes l8 and {3, 2} becomes d3.
  const std::vector<BoardCell> moves = {{0, 0}, {11, 7}, {3, 2}};
  EXPECT_EQ(player::EncodeMoves(moves), "a1l8d3");
  EXPECT_EQ(player::DecodeMoves("a1l8d3"), moves);
  // Empty text is a game of no moves, a vector with nothing in it, and not a failure to read.
  EXPECT_EQ(player::DecodeMoves(""), std::vector<BoardCell>{});
  for (const char* bad : {"a", "m1", "a9", "a0", "A1", "a1b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(player::DecodeMoves(bad).has_value());
  }
  const std::vector<BoardCell> off = {{12, 0}};
  EXPECT_THROW(player::EncodeMoves(off), std::invalid_argument);
}

TEST(ReplayLink, FragmentReadsBackAndRefusesWhatIsMissingOrTwice) {
  const player::ReplayLink link{12u * 360000u, 0, {{1, 2}, {5, 7}}};
  const std::string fragment = player::FormatReplayLink(link);
  EXPECT_EQ(fragment, "#clock=12:00:00.00&mode=hard&moves=b3f8");
  EXPECT_EQ(player::ParseReplayLink(fragment), link);
  // The leading # may be absent, the keys may come in another order, and an unknown key is passed
  // over.
  EXPECT_EQ(player::ParseReplayLink("moves=b3f8&x=1&mode=hard&clock=12:00:00.00"), link);
  // The clock, mode and moves are each required once. A repeat is refused even when both values
  // agree, as with moves=b3 twice.
  for (const char* bad :
       {"#clock=12:00:00.00&mode=hard", "#clock=12:00:00.00&moves=b3", "#mode=hard&moves=b3",
        "#clock=25:00:00.00&mode=hard&moves=b3", "#clock=12:00:00.00&mode=easy&moves=b3",
        "#clock=12:00:00.00&mode=hard&moves=b3&moves=b3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(player::ParseReplayLink(bad).has_value());
  }
}

TEST(ReplayLink, CellMiddleIsTheCellTheGameReads) {
  // All 96 cells go to a screen point and back, so the two functions must change together.
  for (int column = 0; column < 12; ++column) {
    for (int row = 0; row < 8; ++row) {
      const player::ScreenPoint p = player::CellMiddle({column, row});
      EXPECT_EQ(player::CellAt(p.x, p.y), (BoardCell{column, row}));
    }
  }
  EXPECT_FALSE(player::CellAt(300, 10).has_value());
  EXPECT_FALSE(player::CellAt(10, 200).has_value());
  EXPECT_FALSE(player::CellAt(-1, 0).has_value());
}

}  // namespace
