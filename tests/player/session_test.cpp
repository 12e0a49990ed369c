// The player's session: what each key does in each situation and what it
// leaves the front end to do, how the next game's prompt is answered, the
// hints asked and given, the result kept once, the replay link and the
// status line's facts. A fake solver and a fake store stand in for the
// window's threads and results file and the page's worker and storage.
#include "player/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/game.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "player/player_fixtures.h"

namespace {

using game::Ending;
using game::Phase;
using player::HintOutcome;
using player::KeyAction;
using player::KeyPress;
using player::Outcome;
using player::ParState;
using player::PlayerKey;

class FakePar : public player::ParSource {
 public:
  void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours&) override {
    ++starts;
    startedMode = gameMode;
    startedClock = clock_cs;
    state = ParState::kComputing;
  }
  ParState Current() const override { return state; }
  int Par() const override { return par; }
  void AskHint(const game::BoardColours& board, int clicksSoFar) override {
    ++questions;
    asked = {board, clicksSoFar, std::nullopt};
  }
  std::optional<player::HintAnswer> TakeHint() override { return std::exchange(answer, {}); }

  ParState state = ParState::kNone;
  int par = 0;
  int starts = 0;
  int16_t startedMode = -1;
  uint32_t startedClock = 0;
  int questions = 0;
  player::HintAnswer asked;
  std::optional<player::HintAnswer> answer;
};

class FakeStore : public player::ResultStore {
 public:
  void Keep(const player::ResultRecord& record) override { kept.push_back(record); }
  std::optional<int> Best(int16_t gameMode) const override {
    return gameMode == 1 ? std::optional<int>(31) : std::nullopt;
  }
  std::vector<player::ResultRecord> kept;
};

struct SessionRig {
  SessionRig() { session.Begin(123456, &store, true); }

  void At(Phase phase, Ending ending = Ending::kNone) {
    game.Progress.phase = phase;
    game.Progress.ending = ending;
  }
  void ShowPointer() {
    pc::MouseRegisters show{pc::mouse_service::kShowPointer, 0, 0, 0};
    machine.Mouse().Int33(show);
  }
  // The game counts a click on a cell.
  void Click(int column, int row) {
    game.CurrentColumn = static_cast<int16_t>(column);
    game.CurrentRow = static_cast<int16_t>(row);
    ++game.ClickCount;
    session.Watch(game.View());
  }
  player::KeyReply Press(PlayerKey key, bool afterRun = false, bool repeat = false) {
    const game::GameView view = game.View();
    return session.Press(KeyPress{key, repeat, afterRun, false}, &view);
  }

  pc::Machine machine;
  game::Game game{machine};
  FakePar par;
  FakeStore store;
  player::Session session{par};
};

// Key in situation -> the action, whether the key is the session's, and
// what the session changed in itself.
TEST(Session, KeysInEachSituation) {
  struct Case {
    const char* name;
    PlayerKey key;
    Phase phase;
    bool pointer;  // the game's pointer is up
    bool afterRun;
    KeyAction action;
    bool taken;
    bool helpAfter;
    bool plainAfter;
    bool marksAfter;
  };
  const Case cases[] = {
      {"F1 while playing", PlayerKey::kHelp, Phase::kPlaying, false, false, KeyAction::kShowHelp,
       true, true, false, false},
      {"F1 at the prompt", PlayerKey::kHelp, Phase::kModePrompt, false, false, KeyAction::kShowHelp,
       true, true, false, false},
      {"F5 while playing", PlayerKey::kPlain, Phase::kPlaying, false, false,
       KeyAction::kTogglePlain, true, false, true, false},
      {"F6 while playing", PlayerKey::kMarks, Phase::kPlaying, false, false,
       KeyAction::kToggleMarks, true, false, false, true},
      {"N while playing goes to the game", PlayerKey::kLetterN, Phase::kPlaying, false, false,
       KeyAction::kToGame, false, false, false, false},
      {"N at the closing notice", PlayerKey::kLetterN, Phase::kEnded, false, true,
       KeyAction::kNewBoard, true, false, false, false},
      {"R at the closing notice", PlayerKey::kLetterR, Phase::kEnded, false, true,
       KeyAction::kSameBoard, true, false, false, false},
      {"F5 at the closing notice closes", PlayerKey::kPlain, Phase::kEnded, false, true,
       KeyAction::kClose, true, false, false, false},
      {"Ctrl+C at the closing notice", PlayerKey::kCopyLink, Phase::kEnded, false, true,
       KeyAction::kCopyLink, true, false, false, false},
      {"arrow while playing", PlayerKey::kUp, Phase::kPlaying, true, false, KeyAction::kMovePointer,
       true, false, false, false},
      {"Space while playing", PlayerKey::kButton, Phase::kPlaying, true, false, KeyAction::kButton,
       true, false, false, false},
      {"arrow before the pointer shows", PlayerKey::kUp, Phase::kPlaying, false, false,
       KeyAction::kToGame, false, false, false, false},
      {"H while playing", PlayerKey::kHint, Phase::kPlaying, true, false, KeyAction::kHint, true,
       false, false, false},
      {"H before the pointer shows", PlayerKey::kHint, Phase::kPlaying, false, false,
       KeyAction::kToGame, false, false, false, false},
      {"full screen while playing", PlayerKey::kFullScreen, Phase::kPlaying, false, false,
       KeyAction::kToggleFullScreen, true, false, false, false},
      // The game reads only 1 and 0 at its prompt: D there is the session's.
      {"D at the prompt", PlayerKey::kLetterD, Phase::kModePrompt, false, false,
       KeyAction::kDailyBoard, true, false, false, false},
      {"D while playing goes to the game", PlayerKey::kLetterD, Phase::kPlaying, true, false,
       KeyAction::kToGame, false, false, false, false},
      {"D at a wait goes to the game", PlayerKey::kLetterD, Phase::kWaitingForKey, false, false,
       KeyAction::kToGame, false, false, false, false},
      {"S at the closing notice", PlayerKey::kLetterS, Phase::kEnded, false, true,
       KeyAction::kCopyShareText, true, false, false, false},
      {"S while playing goes to the game", PlayerKey::kLetterS, Phase::kPlaying, true, false,
       KeyAction::kToGame, false, false, false, false},
      {"F12 while playing", PlayerKey::kSavePicture, Phase::kPlaying, true, false,
       KeyAction::kSavePicture, true, false, false, false},
      {"Shift+F12 at the prompt", PlayerKey::kSaveGame, Phase::kModePrompt, false, false,
       KeyAction::kSaveGif, true, false, false, false},
      {"F12 at the closing notice", PlayerKey::kSavePicture, Phase::kEnded, false, true,
       KeyAction::kSavePicture, true, false, false, false},
      {"Shift+F12 at the closing notice", PlayerKey::kSaveGame, Phase::kEnded, false, true,
       KeyAction::kSaveGif, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.At(c.phase);
    if (c.pointer) rig.ShowPointer();
    const player::KeyReply reply = rig.Press(c.key, c.afterRun);
    EXPECT_EQ(reply.action, c.action);
    EXPECT_EQ(reply.taken, c.taken);
    EXPECT_EQ(reply.repaint, c.plainAfter || c.marksAfter);
    EXPECT_EQ(rig.session.HelpShown(), c.helpAfter);
    EXPECT_EQ(rig.session.Plain(), c.plainAfter);
    EXPECT_EQ(rig.session.Marks(), c.marksAfter);
  }
}

TEST(Session, HelpTakesEveryKeyAndARepeatChangesNothing) {
  SessionRig rig;
  rig.At(Phase::kPlaying);
  EXPECT_EQ(rig.Press(PlayerKey::kHelp, false, true).action, KeyAction::kShowHelp);
  EXPECT_FALSE(rig.session.HelpShown());
  rig.Press(PlayerKey::kHelp);
  ASSERT_TRUE(rig.session.HelpShown());
  const player::KeyReply reply = rig.Press(PlayerKey::kPlain);
  EXPECT_EQ(reply.action, KeyAction::kCloseHelp);
  EXPECT_FALSE(rig.session.Plain());
  rig.session.CloseHelp();
  rig.Press(PlayerKey::kMarks, false, true);
  EXPECT_FALSE(rig.session.Marks());
}

// The next game's prompt is answered as the last game's was, unless the
// player asked to choose; a game left for another board is kept as left.
TEST(Session, RestartsAnswerTheNextPromptAsAsked) {
  struct Case {
    const char* name;
    PlayerKey key;
    bool afterRun;
    std::optional<char> answer;
    size_t kept;
  };
  const Case cases[] = {
      {"F2 in play", PlayerKey::kNewBoard, false, '0', 1},
      {"F3 in play", PlayerKey::kSameBoard, false, '0', 1},
      {"Shift+F2 in play", PlayerKey::kNewBoardAtPrompt, false, std::nullopt, 1},
      {"Shift+F3 in play", PlayerKey::kSameBoardAtPrompt, false, std::nullopt, 1},
      {"N at the end", PlayerKey::kLetterN, true, '0', 0},
      {"R at the end", PlayerKey::kLetterR, true, '0', 0},
      // D is pressed at a prompt the player was answering: theirs again.
      {"D at the prompt", PlayerKey::kLetterD, false, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.game.GameMode = 0;
    rig.At(Phase::kPlaying);
    rig.session.Watch(rig.game.View());
    if (c.afterRun) rig.At(Phase::kEnded);
    if (c.key == PlayerKey::kLetterD) {
      // The game before ended, and this one waits at its prompt.
      rig.At(Phase::kEnded, Ending::kQuit);
      rig.session.Watch(rig.game.View());
      rig.session.Begin(55, &rig.store, true);
      rig.store.kept.clear();
      rig.At(Phase::kModePrompt);
      rig.session.PromptAnswer(rig.game.View(), true);
    }
    rig.Press(c.key, c.afterRun);
    EXPECT_EQ(rig.store.kept.size(), c.kept);
    if (c.kept == 1) {
      EXPECT_EQ(rig.store.kept[0].outcome, Outcome::kLeft);
    }

    rig.session.Begin(99, &rig.store, true);
    EXPECT_EQ(rig.session.Answering(), c.answer.has_value());
    rig.At(Phase::kModePrompt);
    EXPECT_EQ(rig.session.PromptAnswer(rig.game.View(), false), std::nullopt);
    EXPECT_EQ(rig.session.PromptAnswer(rig.game.View(), true), c.answer);
    // Once only.
    EXPECT_EQ(rig.session.PromptAnswer(rig.game.View(), true), std::nullopt);
    rig.At(Phase::kPlaying);
    rig.session.PromptAnswer(rig.game.View(), true);
    EXPECT_FALSE(rig.session.Answering());
  }
}

TEST(Session, TheFirstPromptIsThePlayers) {
  SessionRig rig;
  rig.At(Phase::kModePrompt);
  EXPECT_FALSE(rig.session.Answering());
  EXPECT_EQ(rig.session.PromptAnswer(rig.game.View(), true), std::nullopt);
}

TEST(Session, TheDealStartsTheParOnce) {
  SessionRig rig;
  rig.At(Phase::kModePrompt);
  EXPECT_FALSE(rig.session.Watch(rig.game.View()));
  rig.At(Phase::kPlaying);
  rig.game.GameMode = 0;
  EXPECT_TRUE(rig.session.Watch(rig.game.View()));
  EXPECT_FALSE(rig.session.Watch(rig.game.View()));
  EXPECT_EQ(rig.par.starts, 1);
  EXPECT_EQ(rig.par.startedMode, 0);
  EXPECT_EQ(rig.par.startedClock, 123456u);
}

// The result is kept once, as the game ended, with the par when known and
// the hints given; not kept when the session is told not to keep. A quit is
// held until the game is left, and kept as it was at its Escape.
TEST(Session, KeepsTheResultOnce) {
  struct Case {
    const char* name;
    Ending ending;
    bool keep;
    ParState par;
    size_t kept;
    Outcome outcome;
    std::optional<int> parKept;
    // A quit is held at its closing notice until the game is left.
    bool held;
  };
  const Case cases[] = {
      {"a win, par known", Ending::kWin, true, ParState::kKnown, 1, Outcome::kWin, 40, false},
      {"a quit, par computing", Ending::kQuit, true, ParState::kComputing, 1, Outcome::kQuit,
       std::nullopt, true},
      {"a trap", Ending::kTrap, true, ParState::kKnown, 0, Outcome::kWin, std::nullopt, false},
      {"a replay's win", Ending::kWin, false, ParState::kKnown, 0, Outcome::kWin, std::nullopt,
       false},
      {"a replay's quit", Ending::kQuit, false, ParState::kKnown, 0, Outcome::kQuit, std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.session.Begin(777, &rig.store, c.keep);
    rig.At(Phase::kPlaying);
    rig.session.Watch(rig.game.View());
    rig.par.state = c.par;
    rig.par.par = 40;
    rig.game.Progress.finalClicks = 44;
    rig.At(Phase::kWaitingForKey, c.ending);
    rig.session.Watch(rig.game.View());
    rig.session.Watch(rig.game.View());
    EXPECT_FALSE(rig.session.KeepLeftGame(rig.game.View()));
    if (c.held) {
      EXPECT_TRUE(rig.store.kept.empty());
      // What is kept is the game at its Escape, whatever came since.
      rig.par.state = ParState::kKnown;
      rig.game.Progress.finalClicks = 45;
      EXPECT_TRUE(rig.session.KeepTheQuit());
    }
    EXPECT_FALSE(rig.session.KeepTheQuit());
    ASSERT_EQ(rig.store.kept.size(), c.kept);
    if (c.kept == 0) continue;
    const player::ResultRecord& record = rig.store.kept[0];
    EXPECT_EQ(record.outcome, c.outcome);
    EXPECT_EQ(record.clock_cs, 777u);
    EXPECT_EQ(record.clicks, 44);
    EXPECT_EQ(record.par, c.parKept);
  }
}

// An Escape pressed by mistake costs nothing: U at its closing notice drops
// the quit held there, and the game brought back keeps only its own end.
// A quit left for good (the next game, the program closed) is kept once,
// and only then is the game no longer kept to continue.
TEST(Session, AQuitIsKeptOnceLeftAndNeverWhenTakenBack) {
  const player::HeldAction escape = testing_support::KeyTyped("Escape");
  // Escape, and the game at its closing notice.
  const auto quit = [&escape](SessionRig& rig, uint64_t at_pit) {
    rig.session.Logged(at_pit, escape);
    rig.At(Phase::kEnded, Ending::kQuit);
    rig.session.Watch(rig.game.View());
  };
  const auto takeBack = [](SessionRig& rig) {
    ASSERT_TRUE(rig.Press(PlayerKey::kUndo, true).rebuild);
    EXPECT_FALSE(rig.session.OwnGameOver()) << "the game brought back is over";
    rig.session.BeginRebuild();
    rig.At(Phase::kPlaying);
    rig.session.Watch(rig.game.View());
  };
  struct Case {
    const char* name;
    std::function<void(SessionRig&)> after;
    std::vector<Outcome> kept;
  };
  const Case cases[] = {
      {"U, then the game won",
       [&](SessionRig& rig) {
         takeBack(rig);
         rig.game.Progress.finalClicks = 7;
         rig.At(Phase::kWaitingForKey, Ending::kWin);
         rig.session.Watch(rig.game.View());
         EXPECT_TRUE(rig.session.OwnGameOver());
         rig.session.Begin(99, &rig.store, true);
       },
       {Outcome::kWin}},
      {"U, Escape again, then R",
       [&](SessionRig& rig) {
         takeBack(rig);
         quit(rig, 900);
         EXPECT_TRUE(rig.store.kept.empty());
         EXPECT_EQ(rig.Press(PlayerKey::kLetterR, true).action, KeyAction::kSameBoard);
         rig.session.KeepTheQuit();
         EXPECT_TRUE(rig.session.OwnGameOver());
         rig.session.Begin(123456, &rig.store, true);
       },
       {Outcome::kQuit}},
      {"N",
       [](SessionRig& rig) {
         EXPECT_EQ(rig.Press(PlayerKey::kLetterN, true).action, KeyAction::kNewBoard);
         rig.session.Begin(99, &rig.store, true);
       },
       {Outcome::kQuit}},
      {"the program closed",
       [](SessionRig& rig) {
         EXPECT_TRUE(rig.session.KeepTheQuit());
         EXPECT_TRUE(rig.session.OwnGameOver());
         EXPECT_FALSE(rig.session.KeepTheQuit());
         // Kept for good: U no longer takes the Escape back.
         EXPECT_FALSE(rig.Press(PlayerKey::kUndo, true).rebuild);
       },
       {Outcome::kQuit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.At(Phase::kPlaying);
    rig.session.Watch(rig.game.View());
    rig.ShowPointer();
    rig.session.Logged(100, testing_support::LeftButton(true));
    rig.Click(2, 3);
    rig.session.Logged(160, testing_support::LeftButton(false));
    rig.game.Progress.finalClicks = 1;
    quit(rig, 500);
    EXPECT_TRUE(rig.store.kept.empty()) << "kept at the closing notice";
    EXPECT_FALSE(rig.session.OwnGameOver()) << "over at the closing notice";
    c.after(rig);
    std::vector<Outcome> kept;
    for (const player::ResultRecord& record : rig.store.kept) kept.push_back(record.outcome);
    EXPECT_EQ(kept, c.kept);
  }
}

// A game on the daily board is kept marked daily and dated with the date of
// its board, whenever it ends; and only it has a share text, once it has
// ended: the date, the mode, how it ended, the clicks, the hints and the par
// known, then its replay link.
TEST(Session, ADailyGameIsMarkedAndShared) {
  SessionRig rig;
  rig.session.Begin(3284058, &rig.store, true);
  rig.session.SetDaily(player::Date{2026, 12, 24});
  rig.At(Phase::kPlaying);
  rig.session.Watch(rig.game.View());
  rig.Click(3, 4);
  EXPECT_EQ(rig.session.ShareText(rig.game.View()), std::nullopt);
  EXPECT_FALSE(rig.session.HasShareText(rig.game.View()));
  rig.par.state = ParState::kKnown;
  rig.par.par = 95;
  rig.game.Progress.finalClicks = 97;
  rig.At(Phase::kEnded, Ending::kWin);
  rig.session.Watch(rig.game.View());
  ASSERT_EQ(rig.store.kept.size(), 1u);
  EXPECT_TRUE(rig.store.kept[0].daily);
  EXPECT_EQ(rig.store.kept[0].date, "2026-12-24");
  const std::string link = rig.session.LinkToCopy(rig.game.View()).text;
  EXPECT_EQ(rig.session.ShareText(rig.game.View()),
            "Tessaro 2026-12-24 normal: won in 97 clicks (par 95) " + link);
  EXPECT_TRUE(rig.session.HasShareText(rig.game.View()));
  EXPECT_TRUE(link.starts_with("#g="));

  // A quit in hard play, with a hint and the par not yet known.
  rig.session.Begin(3284058, &rig.store, true);
  rig.session.SetDaily(player::Date{2026, 12, 24});
  rig.game.GameMode = 0;
  rig.par.state = ParState::kComputing;
  rig.At(Phase::kPlaying);
  rig.session.Watch(rig.game.View());
  rig.game.Progress.finalClicks = 1;
  rig.At(Phase::kEnded, Ending::kQuit);
  rig.session.Watch(rig.game.View());
  const auto quit = rig.session.ShareText(rig.game.View());
  ASSERT_TRUE(quit.has_value());
  EXPECT_TRUE(rig.session.HasShareText(rig.game.View()));
  EXPECT_TRUE(quit->starts_with("Tessaro 2026-12-24 hard: quit after 1 click #g=")) << *quit;

  // The next board is no daily one unless the front end says so.
  rig.session.Begin(123, &rig.store, true);
  EXPECT_FALSE(rig.session.Daily().has_value());
  rig.game.GameMode = 1;
  rig.At(Phase::kPlaying);
  rig.session.Watch(rig.game.View());
  rig.At(Phase::kEnded, Ending::kWin);
  rig.session.Watch(rig.game.View());
  EXPECT_EQ(rig.session.ShareText(rig.game.View()), std::nullopt);
  EXPECT_FALSE(rig.session.HasShareText(rig.game.View()));
  ASSERT_EQ(rig.store.kept.size(), 3u);
  EXPECT_FALSE(rig.store.kept[2].daily);
  EXPECT_EQ(rig.store.kept[2].date, "");

  EXPECT_TRUE(rig.session.NoteShared(false, false));
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "Only a daily game has a share text");
  EXPECT_TRUE(rig.session.NoteShared(true, true));
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "Share text copied");
}

// Undo and redo change the log to the game wanted and ask for it to be
// played again: back to the first click, forward to the last one taken
// back, nothing while the game does not wait for a click or when the game
// is a replay; the result says how many undos the game had.
TEST(Session, UndoAndRedoWalkTheClicksAndAreCounted) {
  SessionRig rig;
  const player::HeldAction press = testing_support::LeftButton(true);
  const player::HeldAction release = testing_support::LeftButton(false);
  rig.At(Phase::kPlaying);
  rig.session.Watch(rig.game.View());
  EXPECT_FALSE(rig.Press(PlayerKey::kUndo).rebuild) << "the pointer is not up";
  rig.ShowPointer();
  EXPECT_FALSE(rig.Press(PlayerKey::kUndo).rebuild) << "no click to take back";
  for (int k = 0; k < 3; ++k) {
    rig.session.Logged(100u * static_cast<uint64_t>(k + 1), press);
    rig.Click(k, k);
    rig.session.Logged(100u * static_cast<uint64_t>(k + 1) + 60, release);
  }
  ASSERT_EQ(rig.session.Log().Clicks(), 3);

  struct Step {
    const char* name;
    PlayerKey key;
    bool rebuild;
    int clicksAfter;
    int redoLeft;
  };
  const Step steps[] = {
      {"R with nothing taken back", PlayerKey::kLetterR, false, 3, 0},
      {"U", PlayerKey::kUndo, true, 2, 1},
      {"U again", PlayerKey::kUndo, true, 1, 2},
      {"R", PlayerKey::kLetterR, true, 2, 1},
      {"Ctrl+Y", PlayerKey::kRedo, true, 3, 0},
      {"R past the last", PlayerKey::kRedo, false, 3, 0},
      {"U", PlayerKey::kUndo, true, 2, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(rig.Press(step.key).rebuild, step.rebuild);
    EXPECT_EQ(rig.session.Log().Clicks(), step.clicksAfter);
    EXPECT_EQ(rig.session.RedoLeft(), step.redoLeft);
  }
  EXPECT_EQ(rig.session.Undos(), 3);
  // A replay's keys do nothing to the log.
  const game::GameView view = rig.game.View();
  EXPECT_FALSE(rig.session.Press(KeyPress{PlayerKey::kUndo, false, false, true}, &view).rebuild);

  rig.game.Progress.finalClicks = 2;
  rig.At(Phase::kWaitingForKey, Ending::kWin);
  rig.session.Watch(rig.game.View());
  ASSERT_EQ(rig.store.kept.size(), 1u);
  EXPECT_EQ(rig.store.kept[0].undos, 3);
}

// A kept game is continued on a fresh machine as an undo is played: it is
// taken only when it deals the board it kept and counts the clicks it kept.
class ContinueHost : public pc::Host {
 public:
  ContinueHost(player::Session& session, const game::Game& game) : session_(session), game_(game) {}
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    session_.Watch(game_.View());
    if (!session_.FeedRebuild(game_.View(), machine, kind, idle)) throw Done{};
  }
  struct Done {};

 private:
  player::Session& session_;
  const game::Game& game_;
};

std::optional<std::string> Continued(const player::KeptGame& kept, int16_t& clicks) {
  FakePar par;
  FakeStore store;
  player::Session session(par);
  pc::MachineOptions options;
  options.timeOfDay_cs = kept.clock_cs;
  pc::Machine machine(options);
  game::Game game(machine);
  ContinueHost host(session, game);
  machine.SetHost(&host);
  session.Begin(kept.clock_cs, &store, true);
  session.BeginContinue(kept);
  EXPECT_THROW(game.Main(), ContinueHost::Done);
  clicks = game.ClickCount;
  if (!session.Refusal()) {
    // What it keeps next is the game it was given.
    const auto again = session.GameToKeep(game.View(), kept.programVersion);
    EXPECT_TRUE(again.has_value());
    if (again) {
      EXPECT_TRUE(again->log == kept.log);
    }
  }
  return session.Refusal();
}

TEST(Session, AKeptGameIsContinuedOnlyWhenItPlaysTheSame) {
  using player::HeldAction;
  constexpr uint64_t kSecond = pc::kPitClocksPerSecond;
  const HeldAction key = testing_support::KeyTyped("1");
  const HeldAction move = testing_support::PointerTo(170, 65);
  const HeldAction press = testing_support::LeftButton(true);
  const HeldAction release = testing_support::LeftButton(false);
  std::vector<player::LoggedInput> entries = {
      {kSecond, key}, {2 * kSecond, move}, {2 * kSecond, press}, {2 * kSecond + 3000, release}};
  player::KeptGame kept;
  kept.programVersion = "1.1.0";
  kept.clock_cs = 3723040;
  ASSERT_TRUE(kept.log.Assign(entries, {2}));
  // The board it deals, from a first run.
  {
    pc::MachineOptions options;
    options.timeOfDay_cs = kept.clock_cs;
    pc::Machine machine(options);
    game::Game game(machine);
    player::LogReplay replay(
        std::vector<player::LoggedInput>(entries.begin(), entries.begin() + 1));
    struct Dealt : pc::Host {
      player::LogReplay& replay;
      explicit Dealt(player::LogReplay& r) : replay(r) {}
      void OnPoll(pc::Machine& m, pc::PollKind k, bool i) override {
        if (!replay.Feed(m, k, i)) throw ContinueHost::Done{};
      }
    } host(replay);
    machine.SetHost(&host);
    EXPECT_THROW(game.Main(), ContinueHost::Done);
    kept.board = game.View().Board();
  }

  struct Case {
    const char* name;
    player::KeptGame game;
    std::optional<std::string> refusal;
    int16_t clicks;
  };
  player::KeptGame otherBoard = kept;
  otherBoard.board[3][4] = static_cast<int16_t>((otherBoard.board[3][4] + 1) % 8);
  player::KeptGame otherClock = kept;
  otherClock.clock_cs += 100;
  // A second press marked as a click, though the game never hears it: it
  // comes while the first click's run still turns.
  player::KeptGame lostPress = kept;
  auto more = entries;
  more.push_back({2 * kSecond + 4000, press});
  more.push_back({2 * kSecond + 5000, release});
  ASSERT_TRUE(lostPress.log.Assign(more, {2, 4}));
  player::KeptGame noDeal = kept;
  ASSERT_TRUE(noDeal.log.Assign({}, {}));
  const Case cases[] = {
      {"the game as kept", kept, std::nullopt, 1},
      {"another board", otherBoard, "its board deals otherwise", 1},
      {"another clock", otherClock, "its board deals otherwise", 0},
      {"a click the game does not count", lostPress, "it does not play the same", 1},
      {"no mode key", noDeal, "it does not reach its board", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t clicks = -1;
    EXPECT_EQ(Continued(c.game, clicks), c.refusal);
    if (!c.refusal) {
      EXPECT_EQ(clicks, c.clicks);
    }
  }
}

// H asks the solver, and the answer is given only for the position the game
// waits in, pointer up and no press on its way; the presses it answers are
// counted as hints only when it names a cell.
TEST(Session, HintsAreGivenForThePositionTheGameWaitsIn) {
  SessionRig rig;
  rig.At(Phase::kPlaying);
  rig.ShowPointer();
  // No solver at work yet: H is taken and nothing comes of it.
  EXPECT_EQ(rig.Press(PlayerKey::kHint).action, KeyAction::kHint);
  EXPECT_FALSE(rig.session.HintsWaiting());
  rig.session.Watch(rig.game.View());
  rig.Press(PlayerKey::kHint);
  rig.Press(PlayerKey::kHint);
  EXPECT_TRUE(rig.session.HintsWaiting());

  // A press on its way: nothing asked yet.
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), true).outcome, HintOutcome::kNone);
  EXPECT_EQ(rig.par.questions, 0);
  // Asked once for the position, however often looked at.
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), false).outcome, HintOutcome::kNone);
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), false).outcome, HintOutcome::kNone);
  EXPECT_EQ(rig.par.questions, 1);
  EXPECT_EQ(rig.par.asked.clicksSoFar, 0);
  // An answer for a position the game has left is asked again.
  rig.par.answer = player::HintAnswer{rig.game.Board, 0, player::BoardCell{3, 4}};
  rig.Click(1, 1);
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), false).outcome, HintOutcome::kNone);
  EXPECT_EQ(rig.par.questions, 2);
  EXPECT_EQ(rig.par.asked.clicksSoFar, 1);
  rig.par.answer = player::HintAnswer{rig.game.Board, 1, player::BoardCell{3, 4}};
  const player::HintServed served = rig.session.ServeHint(rig.game.View(), false);
  EXPECT_EQ(served.outcome, HintOutcome::kAnswered);
  EXPECT_EQ(served.cell, (player::BoardCell{3, 4}));
  EXPECT_EQ(served.presses, 2);
  EXPECT_EQ(rig.session.Hints(), 2);
  EXPECT_FALSE(rig.session.HintsWaiting());

  // A solved board's answer names no cell: not counted.
  rig.Press(PlayerKey::kHint);
  rig.par.answer = player::HintAnswer{rig.game.Board, 1, std::nullopt};
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), false).outcome, HintOutcome::kAnswered);
  EXPECT_EQ(rig.session.Hints(), 2);

  // The game leaves the board: the waiting presses are dropped.
  rig.Press(PlayerKey::kHint);
  rig.At(Phase::kWaitingForKey, Ending::kQuit);
  EXPECT_EQ(rig.session.ServeHint(rig.game.View(), false).outcome, HintOutcome::kDropped);
  EXPECT_FALSE(rig.session.HintsWaiting());
}

TEST(Session, TheLinkHoldsTheClicksOnTheBoard) {
  struct Case {
    const char* name;
    Phase phase;
    std::vector<player::BoardCell> clicks;
    int linked;
  };
  const Case cases[] = {
      {"before the deal", Phase::kModePrompt, {}, 0},
      {"two clicks", Phase::kPlaying, {{0, 0}, {11, 7}}, 2},
      {"a click off the board", Phase::kPlaying, {{2, 2}, {12, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.At(c.phase);
    rig.session.Watch(rig.game.View());
    for (const player::BoardCell& cell : c.clicks) rig.Click(cell.column, cell.row);
    const player::CopiedLink link = rig.session.LinkToCopy(rig.game.View());
    EXPECT_EQ(link.clicks, c.linked);
    player::ReplayLink expected;
    expected.clock_cs = 123456;
    if (c.linked > 0) expected.moves = c.clicks;
    EXPECT_EQ(link.text, player::FormatReplayLink(expected));
  }
}

TEST(Session, NotesSayHowTheCopyWent) {
  SessionRig rig;
  EXPECT_TRUE(rig.session.NoteCopied(true, 0));
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "Board link copied");
  EXPECT_FALSE(rig.session.NoteCopied(true, 0));
  rig.session.NoteCopied(true, 3);
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "Link copied: 3 clicks");
  rig.session.NoteCopied(false, 3);
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "The link could not be copied");
  EXPECT_TRUE(rig.session.SetNote(""));
  EXPECT_EQ(rig.session.Facts(rig.game.View()).note, "");
}

// The status line's facts: par from the solver, the best from the deal on
// and only with a store, the board's clock, the hints and the marks.
TEST(Session, StatusFacts) {
  SessionRig rig;
  rig.par.state = ParState::kKnown;
  rig.par.par = 29;
  rig.At(Phase::kModePrompt);
  player::StatusFacts facts = rig.session.Facts(rig.game.View());
  EXPECT_EQ(facts.parState, ParState::kKnown);
  EXPECT_EQ(facts.par, 29);
  EXPECT_EQ(facts.best, std::nullopt);
  EXPECT_EQ(facts.board_cs, 123456u);
  rig.At(Phase::kPlaying);
  rig.session.Watch(rig.game.View());
  rig.session.SetMarks(true);
  facts = rig.session.Facts(rig.game.View());
  EXPECT_EQ(facts.best, 31);
  EXPECT_TRUE(facts.marks);
  EXPECT_EQ(facts.phase, Phase::kPlaying);

  rig.session.Begin(5, nullptr, false);
  rig.session.Watch(rig.game.View());
  EXPECT_EQ(rig.session.Facts(rig.game.View()).best, std::nullopt);
}

}  // namespace
