// The status line's content: what it tells in each phase, that it never
// tells the direction the compass hides, and that it fits 40 columns.
#include <gtest/gtest.h>

#include "game/game.h"
#include "player/status_line.h"

namespace {

using game::Ending;
using game::Phase;
using player::ParState;
using player::StatusFacts;
using player::StatusText;

// Builds the baseline that the tests below alter field by field: a game in play with 12 clicks, 85
// flips, par 23 and best 25. Fields not set here, such as the ending, hints, marks and note, keep
// the defaults of StatusFacts, so a new default there reaches these tests too.
StatusFacts Playing(int16_t mode, int16_t direction, int16_t pointerIndex) {
  StatusFacts facts;
  facts.phase = Phase::kPlaying;
  facts.gameMode = mode;
  facts.clicks = 12;
  facts.flips = 85;
  facts.direction = direction;
  facts.pointerIndex = pointerIndex;
  facts.parState = ParState::kKnown;
  facts.par = 23;
  facts.best = 25;
  return facts;
}

// An empty part is found in every text, so an empty expectation would pass whatever the line says.
bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST(StatusLine, TellsModeCountsParBestAndColourOrder) {
  // Direction 3 is the left arrow, and the nonzero pointer index lets the line show it.
  const auto line = StatusText(Playing(1, 3, 3));
  EXPECT_EQ(line.first, "Normal  Clicks 12  Flips 85  Next \u2190");
  EXPECT_EQ(line.second,
            "Par 23  Best 25  Colours \u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0");
}

TEST(StatusLine, HardPlayNeverNamesTheDirectionTheCompassHides) {
  // Directions count from 1, so index 0 is only a filler. The inner loop must start at 1 as well,
  // because the empty string would be found in any line.
  const std::array<std::string_view, 5> arrows = {"", "\u2191", "\u2193", "\u2190", "\u2192"};
  for (int16_t direction = 1; direction <= 4; ++direction) {
    SCOPED_TRACE("hidden direction " + std::to_string(direction));
    const auto line = StatusText(Playing(0, direction, 0));
    // Both halves are joined so that an arrow leaking into either one fails. All four arrows are
    // looked for, not just that of the current direction.
    const std::string all = line.first + line.second;
    for (int d = 1; d <= 4; ++d) EXPECT_FALSE(Contains(all, arrows[d])) << all;
    EXPECT_TRUE(Contains(line.first, "Next ?"));
    EXPECT_TRUE(Contains(line.first, "Hard"));
  }
  // A pointer that shows its arrow may be named.
  EXPECT_TRUE(Contains(StatusText(Playing(0, 2, 2)).first, "Next \u2193"));
}

TEST(StatusLine, EachPhaseSaysWhatMatters) {
  struct Case {
    const char* name;
    Phase phase;
    Ending ending;
    ParState par;
    std::string_view first;
    std::string_view second;
  };
  // The texts are fragments to be found in each half, not whole lines, so the layout around them
  // may change without touching the table.
  const Case cases[] = {
      {"prompt", Phase::kModePrompt, Ending::kNone, ParState::kNone, "1 normal", "Colours"},
      {"computing", Phase::kPlaying, Ending::kNone, ParState::kComputing, "Clicks 12", "Par ..."},
      {"improving", Phase::kPlaying, Ending::kNone, ParState::kImproving, "Clicks 12",
       "Par 23...  Best 25"},
      {"no par", Phase::kPlaying, Ending::kNone, ParState::kUnavailable, "Flips 85", "Par -"},
      {"won", Phase::kCelebrating, Ending::kWin, ParState::kKnown, "Won: Clicks 12", "Par 23"},
      {"quit", Phase::kClosingNotice, Ending::kQuit, ParState::kKnown, "Quit: Clicks 12",
       "Best 25"},
      {"trap", Phase::kEnded, Ending::kTrap, ParState::kNone, "F2 new board", "Par -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Par stays 23 in every case, even where the state is kNone or kUnavailable. The expected "Par
    // -" therefore shows that the state decides what is told, not the number left in the field.
    StatusFacts facts = Playing(1, 1, 1);
    facts.phase = c.phase;
    facts.ending = c.ending;
    facts.parState = c.par;
    const auto line = StatusText(facts);
    EXPECT_TRUE(Contains(line.first, c.first)) << line.first;
    EXPECT_TRUE(Contains(line.second, c.second)) << line.second;
  }
}

TEST(StatusLine, FitsFortyColumnsAtTheWidestCounts) {
  StatusFacts facts = Playing(1, 4, 4);
  // The lowest 16-bit value is wider than the highest: -32768 takes six characters, 32767 five.
  facts.clicks = -32768;
  facts.flips = -32768;
  facts.par = 999;
  facts.best = 32767;
  facts.hints = 999;
  for (const Phase phase : {Phase::kPlaying, Phase::kWaitingForKey}) {
    facts.phase = phase;
    // A game in play has no ending yet, while the wait for a key is tried here as that of a won
    // game.
    facts.ending = phase == Phase::kPlaying ? Ending::kNone : Ending::kWin;
    const auto line = StatusText(facts);
    // Width is counted in characters, not bytes: in UTF-8 each arrow or square takes three bytes,
    // so the eight squares alone are 24 bytes but 8 columns.
    EXPECT_LE(player::CharacterCount(line.first), player::kStatusColumns) << line.first;
    EXPECT_LE(player::CharacterCount(line.second), player::kStatusColumns) << line.second;
    // The colour order stays whole when the line is crowded.
    EXPECT_TRUE(Contains(line.second, "\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0"));
    EXPECT_TRUE(Contains(line.second, "Hints 999"));
  }
}

TEST(StatusLine, NamesTheBoardTheMarksAndANote) {
  struct Case {
    const char* name;
    Phase phase;
    Ending ending;
    int hints;
    bool marks;
    std::string note;
    std::string_view first;
    std::string_view second;
  };
  const Case cases[] = {
      {"prompt", Phase::kModePrompt, Ending::kNone, 0, false, "", "1 normal",
       "Board 09:30:00.00  Colours"},
      {"marks at the prompt", Phase::kModePrompt, Ending::kNone, 0, true, "", "1 normal",
       "Marks on"},
      {"playing", Phase::kPlaying, Ending::kNone, 0, false, "", "Clicks 12",
       "Best 25  09:30:00.00"},
      {"won", Phase::kCelebrating, Ending::kWin, 0, false, "", "Won", "09:30:00.00"},
      {"a note", Phase::kPlaying, Ending::kNone, 0, false, "Link copied", "Link copied",
       "09:30:00.00"},
      {"a note at the prompt", Phase::kModePrompt, Ending::kNone, 0, false, "Board link copied",
       "Board link copied", "09:30:00.00"},
      // Crowded, the clock gives way to the colour order.
      {"hints", Phase::kPlaying, Ending::kNone, 12, false, "", "Clicks 12", "Hints 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusFacts facts = Playing(1, 1, 1);
    facts.phase = c.phase;
    facts.ending = c.ending;
    facts.hints = c.hints;
    facts.marks = c.marks;
    facts.note = c.note;
    // The clock is in hundredths of a second: 9 hours of 360000 plus 30 minutes of 6000 make
    // 3420000, shown as 09:30:00.00.
    facts.board_cs = 9u * 360000u + 30u * 6000u;
    const auto line = StatusText(facts);
    EXPECT_TRUE(Contains(line.first, c.first)) << line.first;
    EXPECT_TRUE(Contains(line.second, c.second)) << line.second;
    EXPECT_LE(player::CharacterCount(line.first), player::kStatusColumns) << line.first;
    EXPECT_LE(player::CharacterCount(line.second), player::kStatusColumns) << line.second;
    EXPECT_TRUE(Contains(line.second, "\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0"))
        << line.second;
  }
  // The marks are named only before the board shows them.
  StatusFacts playing = Playing(1, 1, 1);
  // The same flag gives "Marks on" at the prompt in the table above; here only the phase differs.
  playing.marks = true;
  EXPECT_FALSE(Contains(StatusText(playing).second, "Marks"));
}

TEST(StatusLine, GathersTheGamesFactsThroughItsView) {
  // The machine is declared first so that it outlives the game built on it. The game is never run;
  // its fields are set by hand.
  pc::Machine machine;
  game::Game game(machine);
  game.GameMode = 0;
  game.ClickCount = 5;
  game.FlipCount = 40;
  game.CurrentDirection = 2;
  game.PointerIndex = 0;
  StatusFacts facts;
  // Hints are set before the call to show that WithGameFacts carries over what the caller had
  // already filled in.
  facts.hints = 2;
  facts = player::WithGameFacts(facts, game.View());
  EXPECT_EQ(facts.gameMode, 0);
  EXPECT_EQ(facts.clicks, 5);
  EXPECT_EQ(facts.flips, 40);
  EXPECT_EQ(facts.direction, 2);
  EXPECT_EQ(facts.pointerIndex, 0);
  EXPECT_EQ(facts.hints, 2);
}

}  // namespace
