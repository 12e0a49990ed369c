// The game's read-only view: the phases a run passes through, the counts it
// reports at each ending, and the pointer it says is shown.
#include "game/game_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace {

using game::Ending;
using game::Phase;
using testing_support::GameRig;

// A whole run: "1" at the prompt, one click on cell (3, 2), Escape, then a
// key at "Hit any key!". Returns the phases in the order the polls saw them.
std::vector<Phase> QuitRun(GameRig& rig, std::vector<bool>& pointerShownWhilePlaying) {
  // Start-up makes no poll before the prompt: the first phase is read here.
  std::vector<Phase> phases = {rig.game.View().CurrentPhase()};
  int step = 0;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind, bool idle) {
    const game::GameView view = rig.game.View();
    if (phases.empty() || phases.back() != view.CurrentPhase())
      phases.push_back(view.CurrentPhase());
    if (view.CurrentPhase() == Phase::kPlaying)
      pointerShownWhilePlaying.push_back(view.PointerShown());
    if (!idle) return;
    switch (step++) {
      case 0:
        testing_support::PressKey(m, "1");
        break;
      case 1:
        m.MovePointer((25 * 3 + 12) * pc::kMouseUnitsPerPixelX, 25 * 2 + 12);
        m.SetButton(pc::kLeftButton, true);
        break;
      case 2:
        m.SetButton(pc::kLeftButton, false);
        break;
      case 3:
        testing_support::PressKey(m, "Escape");
        break;
      default:
        testing_support::PressKey(m, "Space");
        break;
    }
  };
  EXPECT_EQ(rig.game.Main(), 0);
  phases.push_back(rig.game.View().CurrentPhase());
  return phases;
}

TEST(GameView, QuitRunPassesThroughEveryPhaseInOrder) {
  GameRig rig;
  std::vector<bool> shown;
  const std::vector<Phase> phases = QuitRun(rig, shown);
  const std::vector<Phase> expected = {Phase::kStarting,      Phase::kModePrompt,
                                       Phase::kPlaying,       Phase::kWaitingForKey,
                                       Phase::kClosingNotice, Phase::kEnded};
  EXPECT_EQ(phases, expected);
  const game::GameView view = rig.game.View();
  EXPECT_EQ(view.HowEnded(), Ending::kQuit);
  EXPECT_EQ(view.GameMode(), 1);
  EXPECT_EQ(view.PlayerClicks(), 1);
  EXPECT_EQ(view.PlayerFlips(), view.FlipCount());
  EXPECT_GT(view.PlayerFlips(), 0);
  EXPECT_FALSE(view.PointerShown());
  // Hidden while the click's coins turn, shown while the loop waits.
  EXPECT_NE(std::find(shown.begin(), shown.end(), true), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), false), shown.end());
}

TEST(GameView, WinReportsTheCountsOfTheWinNotOfTheCelebration) {
  GameRig rig;
  rig.PrepareBoard();
  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kRows; ++r) rig.PutCoin(c, r, 3);
  }
  rig.game.ClickCount = 17;
  rig.game.FlipCount = 120;
  std::vector<Phase> phases;
  int keyReads = 0;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
    const Phase phase = rig.game.View().CurrentPhase();
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    // Let the celebration run a few passes before the key that ends it.
    if (kind == pc::PollKind::kInput && ++keyReads % 40 == 0) {
      testing_support::PressKey(m, "Space");
    }
  };
  EXPECT_THROW(rig.game.CheckWin(), game::ProgramEnd);
  const std::vector<Phase> expected = {Phase::kCelebrating, Phase::kWaitingForKey,
                                       Phase::kClosingNotice};
  EXPECT_EQ(phases, expected);
  const game::GameView view = rig.game.View();
  EXPECT_EQ(view.HowEnded(), Ending::kWin);
  EXPECT_EQ(view.PlayerClicks(), 17);
  EXPECT_EQ(view.PlayerFlips(), 120);
  EXPECT_GT(view.FlipCount(), 120);
}

TEST(GameView, NoMouseEndsOnTheTrap) {
  pc::MachineOptions options;
  options.mouseInstalled = false;
  pc::Machine machine(options);
  game::Game game(machine);
  EXPECT_EQ(game.Main(), 1);
  EXPECT_EQ(game.View().HowEnded(), Ending::kTrap);
  EXPECT_EQ(game.View().CurrentPhase(), Phase::kEnded);
}

TEST(GameView, CoinImagesAreTheGamesOwnAndBoundsAreChecked) {
  GameRig rig;
  rig.Prepare();
  const game::GameView view = rig.game.View();
  EXPECT_EQ(&view.CoinImage(4, 1), &rig.game.ImageStore[4][1]);
  EXPECT_THROW(view.CoinImage(8, 1), game::GameFault);
  EXPECT_THROW(view.CoinImage(0, 9), game::GameFault);
  EXPECT_THROW(view.CoinImage(-1, 0), game::GameFault);
}

}  // namespace
