// The player's key dispatch, which the window and the page both call: the
// situation (a panel up, the closing notice, a held key's repeat, a replay
// watched, where the game is) and the key, to what is left for the front
// end to do.
#include "player/key_dispatch.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "player/player_fixtures.h"

namespace {

using game::Ending;
using game::Phase;
using player::KeyAction;
using player::KeyEvent;
using player::PlayerKey;

// A solver at work: hints may be asked.
class BusyPar : public player::ParSource {
 public:
  // Start ignores the board and the state stays kComputing, so no case depends on a real search or
  // its timing.
  void Start(int16_t, uint32_t, const game::BoardColours&) override {}
  player::ParState Current() const override { return player::ParState::kComputing; }
  int Par() const override { return 0; }
  // A question is counted and never answered, so a hint once asked for stays waiting for as long
  // as the test looks.
  void AskHint(const game::BoardColours&, int) override { ++questions; }
  std::optional<player::HintAnswer> TakeHint() override { return std::nullopt; }
  int questions = 0;
};

constexpr player::Date kChristmas{2026, 12, 25};
constexpr uint32_t kClock_cs = 123456;

// Where the key is pressed.
struct Situation {
  // The defaults are a game in play with no clicks, waiting for one, so a case sets only what
  // differs.
  Phase phase = Phase::kPlaying;
  bool pointer = true;  // the game's pointer is up, waiting for a click
  int clicks = 0;       // clicks the game has counted, logged
  Ending ending = Ending::kNone;
  bool offer = false;      // a game kept from the last run is offered
  bool helpShown = false;  // the session's help is up (F1 pressed)
  bool dateKnown = true;   // the daily board's date is known
};

// The rig brings session and game to a situation by hand, without running the game's main loop. It
// plays the clicks first and only then sets the phase and ending the case asks for, since clicks
// are counted in play.
struct Rig {
  explicit Rig(const Situation& at) {
    // These two are static and shared by all rigs, so each new rig sets them afresh. Read one
    // rig's count before building the next.
    dateKnown = at.dateKnown;
    todayAsked = 0;
    session.Begin(kClock_cs, nullptr, true);
    game.Progress.phase = Phase::kPlaying;
    if (at.pointer) {
      // The pointer is shown through the mouse driver's own service, so the view finds it as it
      // would after the game's call.
      pc::MouseRegisters show{pc::mouse_service::kShowPointer, 0, 0, 0};
      machine.Mouse().Int33(show);
    }
    session.Watch(game.View());
    for (int k = 0; k < at.clicks; ++k) {
      // The press is logged before the count rises and the view is watched, because a click's mark
      // goes on the last press already in the log. Presses come at 100, 200 and so on, each
      // released 60 later, so the Escape logged at 1000 stays last for up to nine clicks.
      session.Logged(100u * static_cast<uint64_t>(k + 1), testing_support::LeftButton(true));
      game.CurrentColumn = static_cast<int16_t>(k);
      game.CurrentRow = static_cast<int16_t>(k);
      ++game.ClickCount;
      session.Watch(game.View());
      session.Logged(100u * static_cast<uint64_t>(k + 1) + 60, testing_support::LeftButton(false));
    }
    // The game was ended with Escape.
    if (at.ending == Ending::kQuit) session.Logged(1000, testing_support::KeyTyped("Escape"));
    // From here on the game's state is the case's own. The session is not shown it now; it arrives
    // with the view that each key press brings.
    game.Progress.phase = at.phase;
    game.Progress.ending = at.ending;
    if (at.offer) {
      // An offer needs no clicks: a kept game with an empty log is enough for C to continue it.
      player::KeptGame kept;
      kept.clock_cs = 4000;
      session.Offer(kept);
    }
    if (at.helpShown) {
      // Help is opened in the session itself while the later event leaves panelShown false, so the
      // dispatch must learn of this panel from the session.
      const game::GameView view = game.View();
      session.Press(player::KeyPress{PlayerKey::kHelp}, &view);
    }
  }
  player::KeyEffect Press(const KeyEvent& event) {
    // The view is taken anew at each press, so a change made to the game between two presses is
    // seen by the second.
    const game::GameView view = game.View();
    return keys.Press(event, &view);
  }

  // Members are built in the order they are declared, and game, session and keys each take a
  // reference to one above them. Moving one up would hand out an object not yet built.
  pc::Machine machine;
  game::Game game{machine};
  BusyPar par;
  player::Session session{par};
  player::KeyDispatch keys{session, Today};

  // The date the dispatch is told, and how often it asked.
  static inline bool dateKnown = true;
  // Today is a static function with no rig to reach, so what it reads and counts has to be static
  // too.
  static inline int todayAsked = 0;
  static std::optional<player::Date> Today() {
    // The call is counted before the date is tested, so a lookup that finds no date counts as
    // well.
    ++todayAsked;
    if (!dateKnown) return std::nullopt;
    return kChristmas;
  }
};

// Key makes a plain first press, and the helpers after it each set one more flag. Those that take
// an event pass the rest through, so they nest: InPanel(Held(key)) is a repeat while a panel is
// up.
KeyEvent Key(PlayerKey key) {
  KeyEvent event;
  event.key = key;
  return event;
}
KeyEvent Held(PlayerKey key) {
  KeyEvent event = Key(key);
  event.repeat = true;
  return event;
}
// The key is the same kOther that closes a panel or the notice when pressed plainly; the modifier
// flag alone makes the difference.
KeyEvent Modifier() {
  KeyEvent event = Key(PlayerKey::kOther);
  event.modifier = true;
  return event;
}
KeyEvent InPanel(KeyEvent event) {
  event.panelShown = true;
  return event;
}
// The notice is told by the event's own flag. The cases that use it also put the game in the ended
// phase, so flag and phase agree.
KeyEvent AtNotice(KeyEvent event) {
  event.afterRun = true;
  return event;
}
KeyEvent Watching(KeyEvent event) {
  event.replaying = true;
  return event;
}

// The board an effect asks for, brought down to one value that the table can state; kNone stands
// for an effect that asks for no board.
enum class Next { kNone, kNewBoard, kSameBoard, kDaily };

TEST(KeyDispatch, SituationAndKeyGiveWhatTheFrontEndDoes) {
  const Situation playing;
  Situation prompt;
  prompt.phase = Phase::kModePrompt;
  prompt.pointer = false;
  Situation noDate = prompt;
  noDate.dateKnown = false;
  Situation clicked;
  clicked.clicks = 2;
  // The ended situations both start from two clicks and differ in the ending, with Escape logged
  // for the quit one. So U has clicks behind it in either case, and the ending decides: undo after
  // Escape, close after a win.
  Situation quit = clicked;
  quit.phase = Phase::kEnded;
  quit.ending = Ending::kQuit;
  Situation won = clicked;
  won.phase = Phase::kEnded;
  won.ending = Ending::kWin;
  Situation offered;
  offered.offer = true;
  Situation help;
  help.helpShown = true;

  // In the table rebuild goes with undo and continue only, and these name no next board. The keys
  // that do name one leave rebuild false.
  struct Case {
    const char* name;
    Situation at;
    KeyEvent event;
    KeyAction action;
    Next next;
    bool rebuild;
  };
  // Many rows differ from another in one thing, which pins what wins: F2 deals a board in play and
  // while a replay is watched, but only closes a panel. Of the repeats tried, just the arrow and
  // the game's own key still act. C and U depend on there being an offer or a click.
  const Case cases[] = {
      // A panel up: a key closes it, full screen keeps it, a repeat or a
      // modifier alone leaves it.
      {"panel: any key closes", playing, InPanel(Key(PlayerKey::kOther)), KeyAction::kCloseHelp,
       Next::kNone, false},
      {"panel: F2 closes, no new board", playing, InPanel(Key(PlayerKey::kNewBoard)),
       KeyAction::kCloseHelp, Next::kNone, false},
      {"panel: full screen keeps it", playing, InPanel(Key(PlayerKey::kFullScreen)),
       KeyAction::kToggleFullScreen, Next::kNone, false},
      {"panel: a held key's repeat", playing, InPanel(Held(PlayerKey::kHelp)), KeyAction::kNothing,
       Next::kNone, false},
      {"panel: Shift alone", playing, InPanel(Modifier()), KeyAction::kNothing, Next::kNone, false},
      {"help the session shows", help, Key(PlayerKey::kPlain), KeyAction::kCloseHelp, Next::kNone,
       false},
      // Playing.
      {"F2", playing, Key(PlayerKey::kNewBoard), KeyAction::kNewBoard, Next::kNewBoard, false},
      {"F3", playing, Key(PlayerKey::kSameBoard), KeyAction::kSameBoard, Next::kSameBoard, false},
      {"Shift+F3", playing, Key(PlayerKey::kSameBoardAtPrompt), KeyAction::kSameBoardAtPrompt,
       Next::kSameBoard, false},
      {"F2 held", playing, Held(PlayerKey::kNewBoard), KeyAction::kNothing, Next::kNone, false},
      {"F11 held", playing, Held(PlayerKey::kFullScreen), KeyAction::kNothing, Next::kNone, false},
      {"F4 held", playing, Held(PlayerKey::kStatistics), KeyAction::kNothing, Next::kNone, false},
      {"Space held", playing, Held(PlayerKey::kButton), KeyAction::kNothing, Next::kNone, false},
      {"an arrow held steps on", playing, Held(PlayerKey::kLeft), KeyAction::kMovePointer,
       Next::kNone, false},
      {"a game's key held", playing, Held(PlayerKey::kOther), KeyAction::kToGame, Next::kNone,
       false},
      {"Shift alone goes to the game", playing, Modifier(), KeyAction::kToGame, Next::kNone, false},
      {"H", playing, Key(PlayerKey::kHint), KeyAction::kHint, Next::kNone, false},
      {"U with no click", playing, Key(PlayerKey::kUndo), KeyAction::kNothing, Next::kNone, false},
      {"U after clicks", clicked, Key(PlayerKey::kUndo), KeyAction::kUndo, Next::kNone, true},
      {"U held", clicked, Held(PlayerKey::kUndo), KeyAction::kNothing, Next::kNone, false},
      {"Ctrl+Y with nothing to redo", clicked, Key(PlayerKey::kRedo), KeyAction::kNothing,
       Next::kNone, false},
      {"C offered", offered, Key(PlayerKey::kLetterC), KeyAction::kContinue, Next::kNone, true},
      {"C not offered goes to the game", playing, Key(PlayerKey::kLetterC), KeyAction::kToGame,
       Next::kNone, false},
      {"F5", playing, Key(PlayerKey::kPlain), KeyAction::kTogglePlain, Next::kNone, false},
      {"F6", playing, Key(PlayerKey::kMarks), KeyAction::kToggleMarks, Next::kNone, false},
      // At the mode prompt.
      {"D, the date known", prompt, Key(PlayerKey::kLetterD), KeyAction::kDailyBoard, Next::kDaily,
       false},
      {"D, the date unknown", noDate, Key(PlayerKey::kLetterD), KeyAction::kNothing, Next::kNone,
       false},
      {"D held", prompt, Held(PlayerKey::kLetterD), KeyAction::kNothing, Next::kNone, false},
      // A replay watched: the player plays nothing of it.
      {"replay: an arrow", clicked, Watching(Key(PlayerKey::kUp)), KeyAction::kNothing, Next::kNone,
       false},
      {"replay: Space", clicked, Watching(Key(PlayerKey::kButton)), KeyAction::kNothing,
       Next::kNone, false},
      {"replay: H", clicked, Watching(Key(PlayerKey::kHint)), KeyAction::kNothing, Next::kNone,
       false},
      {"replay: U", clicked, Watching(Key(PlayerKey::kUndo)), KeyAction::kNothing, Next::kNone,
       false},
      {"replay: a game's key", clicked, Watching(Key(PlayerKey::kOther)), KeyAction::kNothing,
       Next::kNone, false},
      {"replay: F1", clicked, Watching(Key(PlayerKey::kHelp)), KeyAction::kShowHelp, Next::kNone,
       false},
      {"replay: F2", clicked, Watching(Key(PlayerKey::kNewBoard)), KeyAction::kNewBoard,
       Next::kNewBoard, false},
      // The closing notice.
      {"notice: N", won, AtNotice(Key(PlayerKey::kLetterN)), KeyAction::kNewBoard, Next::kNewBoard,
       false},
      {"notice: R", won, AtNotice(Key(PlayerKey::kLetterR)), KeyAction::kSameBoard,
       Next::kSameBoard, false},
      {"notice: N held", won, AtNotice(Held(PlayerKey::kLetterN)), KeyAction::kNothing, Next::kNone,
       false},
      {"notice: Shift alone", won, AtNotice(Modifier()), KeyAction::kNothing, Next::kNone, false},
      {"notice: any other key closes", won, AtNotice(Key(PlayerKey::kOther)), KeyAction::kClose,
       Next::kNone, false},
      {"notice: U after a win closes", won, AtNotice(Key(PlayerKey::kUndo)), KeyAction::kClose,
       Next::kNone, false},
      {"notice: U after Escape", quit, AtNotice(Key(PlayerKey::kUndo)), KeyAction::kUndo,
       Next::kNone, true},
      {"notice: F4", won, AtNotice(Key(PlayerKey::kStatistics)), KeyAction::kShowStatistics,
       Next::kNone, false},
      {"notice: S", won, AtNotice(Key(PlayerKey::kLetterS)), KeyAction::kCopyShareText, Next::kNone,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own rig, as a press may open help, change the log or leave a note that
    // would alter the next answer.
    Rig rig(c.at);
    const player::KeyEffect effect = rig.Press(c.event);
    EXPECT_EQ(effect.action, c.action);
    EXPECT_EQ(effect.rebuild, c.rebuild);
    Next next = Next::kNone;
    if (effect.next) {
      // Daily is looked at first, so an effect with both daily and sameBoard set would count as
      // daily here; the check on sameBoard below catches that.
      next = effect.next->daily       ? Next::kDaily
             : effect.next->sameBoard ? Next::kSameBoard
                                      : Next::kNewBoard;
    }
    EXPECT_EQ(next, c.next);
    if (next == Next::kDaily) {
      EXPECT_EQ(player::FormatDate(*effect.next->daily), player::FormatDate(kChristmas));
      EXPECT_FALSE(effect.next->sameBoard);
    }
  }
}

// The date is looked up only when D asks for the daily board; one not known
// leaves a note that says so, and no new board.
TEST(KeyDispatch, TheDailyBoardNeedsTheDate) {
  Situation prompt;
  prompt.phase = Phase::kModePrompt;
  prompt.pointer = false;
  Rig known(prompt);
  known.Press(Key(PlayerKey::kHelp));
  // Help has to be closed first, or F2 would only close it and never reach the new board, and the
  // count of 0 would prove less.
  known.session.CloseHelp();
  known.Press(Key(PlayerKey::kNewBoard));
  EXPECT_EQ(known.todayAsked, 0);
  EXPECT_TRUE(known.Press(Key(PlayerKey::kLetterD)).next);
  // One press makes exactly one lookup, and the keys before it made none.
  EXPECT_EQ(known.todayAsked, 1);

  prompt.dateKnown = false;
  // Building this rig sets the shared count and date flag again, which is why the first rig's
  // checks are finished by now.
  Rig unknown(prompt);
  const player::KeyEffect effect = unknown.Press(Key(PlayerKey::kLetterD));
  // The flag noted tells that the note has changed, not that one is there: the second D leaves the
  // same note standing and gives false.
  EXPECT_TRUE(effect.noted);
  EXPECT_EQ(unknown.session.Facts(unknown.game.View()).note, player::kNoDailyBoardNote);
  EXPECT_FALSE(unknown.Press(Key(PlayerKey::kLetterD)).noted) << "the same note again";
}

// A repeat or a replay's key changes nothing in the session either.
TEST(KeyDispatch, WhatIsNotDoneLeavesTheSessionAsItWas) {
  Situation clicked;
  clicked.clicks = 2;
  Rig rig(clicked);
  // The same H, pressed once and with no replay, does ask for a hint, as the end of this test
  // shows; here the repeat and the replay must each stop it.
  rig.Press(Held(PlayerKey::kHint));
  rig.Press(Watching(Key(PlayerKey::kHint)));
  EXPECT_EQ(rig.par.questions, 0);
  EXPECT_FALSE(rig.session.HintsWaiting());
  rig.Press(Held(PlayerKey::kPlain));
  EXPECT_FALSE(rig.session.Plain());
  // Here only the event says that a panel is up. The key is spent on closing it, so the plain
  // setting must not change as well.
  rig.Press(InPanel(Key(PlayerKey::kPlain)));
  EXPECT_FALSE(rig.session.Plain());
  rig.Press(Watching(Key(PlayerKey::kUndo)));
  EXPECT_EQ(rig.session.Log().Clicks(), 2);
  // A plain H on the same rig succeeds, so the refusals above came from the repeat and the replay
  // and not from a session unable to ask.
  const player::KeyEffect hint = rig.Press(Key(PlayerKey::kHint));
  EXPECT_EQ(hint.action, KeyAction::kHint);
  EXPECT_TRUE(rig.session.HintsWaiting());
}

}  // namespace
