// What the page says of where the game is, and the page's reading of the
// player's keys; and a replay link's game as the page plays it.
#include "host/web/page_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/web/page_replay.h"

namespace {

using host::web::PagePhase;
using host::web::PageState;
using player::PlayerKey;

// Sets each word the sentences are built from. A mode of -1 is a game whose mode is not chosen
// yet, 1 is normal play and 0 hard.
PageState StateOf(PagePhase phase, int mode, int clicks, int flips, bool pointerShown,
                  int pointerIndex, host::web::PageOutcome outcome) {
  PageState state;
  state.words[PageState::kPhase] = static_cast<int32_t>(phase);
  state.words[PageState::kMode] = mode;
  state.words[PageState::kClicks] = clicks;
  state.words[PageState::kFlips] = flips;
  state.words[PageState::kPointerShown] = pointerShown ? 1 : 0;
  state.words[PageState::kPointerIndex] = pointerIndex;
  state.words[PageState::kOutcome] = static_cast<int32_t>(outcome);
  return state;
}

TEST(PageWords, SayWhereTheGameIs) {
  using host::web::PageOutcome;
  struct Case {
    PageState state;
    const char* says;
    const char* title;
  };
  // A count of 1 takes the singular and 0 the plural. The next flip is spoken of only while the
  // pointer is shown: the third playing case has index 1, which would be "up", and leaves it out.
  // A win adds "Any key or Continue" only while it is celebrated, and the ended phase drops the
  // counts whatever the outcome was.
  const std::vector<Case> cases = {
      {StateOf(PagePhase::kStarting, -1, 0, 0, false, 0, PageOutcome::kNone), "Making the pieces",
       "Tessaro"},
      {StateOf(PagePhase::kModePrompt, -1, 0, 0, false, 0, PageOutcome::kNone),
       "Choose normal (1) or hard (0) play", "Tessaro"},
      {StateOf(PagePhase::kPlaying, 1, 3, 40, true, 4, PageOutcome::kNone),
       "Normal play: 3 clicks, 40 flips, next flip right", "Tessaro - 3 clicks"},
      {StateOf(PagePhase::kPlaying, 0, 1, 1, true, 0, PageOutcome::kNone),
       "Hard play: 1 click, 1 flip, next flip hidden", "Tessaro - 1 click"},
      {StateOf(PagePhase::kPlaying, 1, 1, 0, false, 1, PageOutcome::kNone),
       "Normal play: 1 click, 0 flips", "Tessaro - 1 click"},
      {StateOf(PagePhase::kCelebrating, 1, 20, 99, false, 1, PageOutcome::kWin),
       "You win! 20 clicks, 99 flips. Any key or Continue", "Tessaro - won in 20 clicks"},
      {StateOf(PagePhase::kWaiting, 1, 20, 99, false, 1, PageOutcome::kWin),
       "You win! 20 clicks, 99 flips", "Tessaro - won in 20 clicks"},
      {StateOf(PagePhase::kWaiting, 1, 2, 9, false, 1, PageOutcome::kQuit),
       "Game ended: 2 clicks, 9 flips", "Tessaro - ended after 2 clicks"},
      {StateOf(PagePhase::kEnded, 1, 2, 9, false, 1, PageOutcome::kQuit),
       "The game has ended: new board or the same board again", "Tessaro - game over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const host::web::PageWords words = host::web::WordsFor(c.state);
    EXPECT_EQ(words.says, c.says);
    EXPECT_EQ(words.title, c.title);
  }
  struct Flip {
    int pointerIndex;
    const char* text;
  };
  // Index 0 is the hidden direction, and 1 to 4 run up, down, left, right. The order matters, as
  // the words are chosen by this number.
  for (const Flip& flip :
       {Flip{0, "Next flip: hidden by the compass"}, Flip{1, "Next flip: up"},
        Flip{2, "Next flip: down"}, Flip{3, "Next flip: left"}, Flip{4, "Next flip: right"}}) {
    SCOPED_TRACE(flip.text);
    EXPECT_EQ(host::web::WordsFor(StateOf(PagePhase::kPlaying, 1, 0, 0, true, flip.pointerIndex,
                                          host::web::PageOutcome::kNone))
                  .nextFlip,
              flip.text);
  }
  // The session's word for the player follows, in the same live text.
  const PageState ended =
      StateOf(PagePhase::kEnded, 1, 3, 9, false, 0, host::web::PageOutcome::kWin);
  // The expected text is built from the one-argument call, so only the joining is fixed here: a
  // full stop and a space, then the word unchanged.
  EXPECT_EQ(host::web::WordsFor(ended, "Share text copied").says,
            host::web::WordsFor(ended).says + ". Share text copied");
}

TEST(PageKey, AnotherBoardStopsAtTheModePrompt) {
  struct Case {
    PlayerKey key;
    bool afterRun;
    PlayerKey page;
  };
  // The new board and same board keys change whether or not a run has ended; the letters N and R
  // change only after one. Every other key passes through as it is.
  const std::vector<Case> cases = {
      {PlayerKey::kNewBoard, false, PlayerKey::kNewBoardAtPrompt},
      {PlayerKey::kSameBoard, false, PlayerKey::kSameBoardAtPrompt},
      {PlayerKey::kNewBoard, true, PlayerKey::kNewBoardAtPrompt},
      {PlayerKey::kLetterN, true, PlayerKey::kNewBoardAtPrompt},
      {PlayerKey::kLetterR, true, PlayerKey::kSameBoardAtPrompt},
      // In play N and R are the game's.
      {PlayerKey::kLetterN, false, PlayerKey::kLetterN},
      {PlayerKey::kLetterR, false, PlayerKey::kLetterR},
      {PlayerKey::kHint, false, PlayerKey::kHint},
      {PlayerKey::kOther, true, PlayerKey::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // Traced as well as the key, since kNewBoard and both letters are in the table once with each
    // value.
    SCOPED_TRACE(c.afterRun);
    EXPECT_EQ(host::web::PageKey(c.key, c.afterRun), c.page);
  }
}

// The time is an argument of Look, in milliseconds, so the test steps through the pauses without
// waiting. A replay moves on by what Look is told: the phase, whether the pointer is up, the
// clicks the game has taken and the time.
TEST(PageReplay, PlaysItsClicksAMomentApartThenLeavesThePlayerTheGame) {
  using game::Phase;
  host::web::PageReplay replay;
  player::ReplayLink link;
  link.gameMode = 0;
  link.moves = {{4, 3}, {7, 1}};
  EXPECT_EQ(replay.Start(link), "Replaying a game of 2 clicks.");
  EXPECT_FALSE(replay.Look(Phase::kStarting, false, 0, 0).modeKey);
  EXPECT_EQ(replay.Look(Phase::kModePrompt, false, 0, 10).modeKey, '0');
  EXPECT_FALSE(replay.Look(Phase::kModePrompt, false, 0, 20).modeKey) << "the key goes once";
  // Ready at 100: the click is due half a second on.
  EXPECT_FALSE(replay.Look(Phase::kPlaying, true, 0, 100).click);
  // Ready at 100 with a pause of 500, the click falls due at 600: the look at 599 gives none, the
  // one at 600 does.
  EXPECT_EQ(replay.WakeAt(), 100 + host::web::kReplayPause_ms);
  EXPECT_FALSE(replay.Look(Phase::kPlaying, true, 0, 599).click);
  const host::web::ReplayStep first = replay.Look(Phase::kPlaying, true, 0, 600);
  EXPECT_EQ(first.click, (player::BoardCell{4, 3}));
  EXPECT_EQ(first.note, "Replaying click 1 of 2.");
  // With a click sent there is no time to wake at: the next step waits for the game to count the
  // click, not for the clock.
  EXPECT_FALSE(replay.WakeAt());
  // The click not taken yet: nothing more.
  EXPECT_FALSE(replay.Look(Phase::kPlaying, true, 0, 700).click);
  EXPECT_FALSE(replay.Look(Phase::kPlaying, false, 1, 800).click) << "the flip is drawn";
  // The click was counted at 800, but the pause runs from 900, when the pointer is up again; the
  // second click is therefore due at 1400.
  EXPECT_FALSE(replay.Look(Phase::kPlaying, true, 1, 900).click);
  EXPECT_EQ(replay.Look(Phase::kPlaying, true, 1, 1400).click, (player::BoardCell{7, 1}));
  // The game has now taken 2 clicks, as many as the link has moves, so the replay ends at once,
  // with no further pause.
  const host::web::ReplayStep over = replay.Look(Phase::kPlaying, true, 2, 1500);
  EXPECT_EQ(over.note, "The replay is over: your turn.");
  EXPECT_FALSE(replay.Active());
  EXPECT_FALSE(replay.Look(Phase::kPlaying, true, 2, 9000).click);

  // Stopped by the game's end, or by the player.
  replay.Start(link);
  replay.Look(Phase::kModePrompt, false, 0, 0);
  // The game has left play with clicks still to come, so the replay gives up and says so in this
  // one step.
  EXPECT_TRUE(replay.Look(Phase::kWaitingForKey, false, 0, 10).stopped);
  // Stop tells whether there was a replay to stop, so it is false here and true after the fresh
  // start below.
  EXPECT_FALSE(replay.Stop()) << "stopped already";
  replay.Start(link);
  EXPECT_TRUE(replay.Stop());
  // The mode prompt is where the replay would send its mode key; once stopped it leaves that
  // choice to the player as well.
  EXPECT_FALSE(replay.Look(Phase::kModePrompt, false, 0, 0).modeKey);
}

}  // namespace
