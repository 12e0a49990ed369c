// The main loop on a machine the test steers: clicks counted once per press,
// keys read on later passes, and the click counter's 16-bit wrap.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using testing_support::ColumnText;
using testing_support::GameRig;

// A play screen in normal play, pointer set up, ready for the main loop.
void StartPlay(GameRig& rig) {
  rig.PrepareBoard();
  rig.game.PrintVertical(std::string(game::kBanner));
  rig.game.SetUpMouse();
}

// Puts the pointer's hot spot on a cell, in the driver's units.
void PointAt(pc::Machine& m, int column, int row) {
  m.MovePointer((25 * column + 11) * pc::kMouseUnitsPerPixelX, 25 * row + 10);
}

// A steered player: presses the button at the first key read and releases
// it once `holdPolls` input polls have passed, or at clock poll
// `releaseAtClockPoll` (during the animation), pressing again at clock poll
// `pressAgainAtClockPoll` for `holdAgainPolls` input polls. Escape goes in at
// clock poll `escapeAtClockPoll`, or once the loop is only waiting.
struct Player {
  int holdPolls = 2;
  uint64_t releaseAtClockPoll = 0;
  uint64_t pressAgainAtClockPoll = 0;
  int holdAgainPolls = 0;
  uint64_t escapeAtClockPoll = 0;
};

void Play(GameRig& rig, const Player& player, int column, int row) {
  PointAt(rig.machine, column, row);
  bool pressed = false;
  bool down = false;
  int heldPolls = 0;
  int holdFor = player.holdPolls;
  bool escaped = false;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool idle) {
    const auto set = [&](bool state) {
      m.SetButton(pc::kLeftButton, state);
      down = state;
      heldPolls = 0;
    };
    if (kind == pc::PollKind::kClock) {
      const uint64_t n = rig.host.clockPolls;
      if (n == player.escapeAtClockPoll) {
        testing_support::PressKey(m, "Escape");
        escaped = true;
      }
      if (n == player.releaseAtClockPoll) set(false);
      if (n == player.pressAgainAtClockPoll) {
        set(true);
        holdFor = player.holdAgainPolls;
      }
      return;
    }
    if (!pressed) {
      set(true);
      pressed = true;
      return;
    }
    if (down && ++heldPolls >= holdFor) set(false);
    if (!down && idle && !escaped) {
      testing_support::PressKey(m, "Escape");
      escaped = true;
    }
  };
  rig.game.MainLoop();
}

// Holding the button long after the animation, or pressing again during it,
// still makes one click and one flip.
TEST(MainLoop, OnePressIsOneClick) {
  struct Case {
    const char* name;
    Player player;
  };
  for (const Case& c : {Case{"quick", Player{}}, Case{"held", Player{500}},
                        Case{"pressed again during the animation", Player{1000, 1, 3, 50}}}) {
    GameRig rig;
    StartPlay(rig);
    Play(rig, c.player, 4, 5);
    EXPECT_EQ(rig.game.ClickCount, 1) << c.name;
    EXPECT_EQ(rig.game.FlipCount, 6) << c.name;
    EXPECT_EQ(rig.game.CurrentDirection, 2) << c.name;
    EXPECT_EQ(ColumnText(rig.machine, 39, 13, 23), "Clicks=0001") << c.name;
    EXPECT_EQ(ColumnText(rig.machine, 40, 13, 23), "Flips=00006") << c.name;
  }
}

// Escape typed during the animation is read on the next pass: the click is
// finished, its counters drawn, and the loop then ends.
TEST(MainLoop, EscapeDuringTheAnimationEndsAfterTheClick) {
  GameRig rig;
  StartPlay(rig);
  Player player;
  player.holdPolls = 1000;
  player.releaseAtClockPoll = 5;
  player.escapeAtClockPoll = 3;
  Play(rig, player, 2, 7);
  EXPECT_EQ(rig.game.ClickCount, 1);
  EXPECT_EQ(rig.game.FlipCount, 8);
  EXPECT_EQ(ColumnText(rig.machine, 40, 13, 23), "Flips=00008");
}

// The click counter wraps from 32767 to -32768 and shows the magnitude.
TEST(MainLoop, ClickCountWraps) {
  GameRig rig;
  StartPlay(rig);
  rig.game.ClickCount = 32767;
  Play(rig, Player{}, 0, 0);
  EXPECT_EQ(rig.game.ClickCount, -32768);
  EXPECT_EQ(ColumnText(rig.machine, 39, 13, 24), "Clicks=32768");
}

// The pointer's limits keep the cell on the board: each corner of its range
// picks the corner cell.
TEST(MainLoop, PointerLimitsPickTheEdgeCells) {
  struct Case {
    int x_units, y, column, row;
  };
  for (const Case c :
       {Case{0, 0, 0, 0}, Case{639, 199, 11, 7}, Case{10, 195, 0, 7}, Case{572, 5, 11, 0}}) {
    GameRig rig;
    StartPlay(rig);
    int reads = 0;
    rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
      if (kind != pc::PollKind::kInput) return;
      if (++reads == 1) m.MovePointer(c.x_units, c.y);
      if (reads == 3) testing_support::PressKey(m, "Escape");
    };
    rig.game.MainLoop();
    EXPECT_EQ(rig.game.CurrentColumn, c.column) << c.x_units;
    EXPECT_EQ(rig.game.CurrentRow, c.row) << c.y;
  }
}

// An Escape typed during the winning click does not end the celebration:
// the win test comes first, and the celebration throws waiting keys away.
TEST(MainLoop, EscapeDuringTheWinningClickIsDiscarded) {
  GameRig rig;
  StartPlay(rig);
  for (int c = 0; c < 12; ++c) {
    for (int r = 0; r < 8; ++r) rig.PutCoin(c, r, c == 5 && r <= 3 ? 2 : 3);
  }
  PointAt(rig.machine, 5, 3);
  int stage = 0;
  int readsAfterWin = 0;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool idle) {
    if (kind == pc::PollKind::kClock) {
      if (stage == 1 && rig.host.clockPolls == 2) {
        testing_support::PressKey(m, "Escape");
        m.SetButton(pc::kLeftButton, false);
        stage = 2;
      }
      return;
    }
    if (stage == 0) {
      m.SetButton(pc::kLeftButton, true);
      stage = 1;
    } else if (stage == 2 && m.Video().Palette()[1] != 1) {
      // The celebration has turned a colour: it did not end at its first
      // pass. End it now.
      if (++readsAfterWin == 3) testing_support::PressKey(m, "k");
    } else if (stage == 2 && idle && readsAfterWin >= 3) {
      testing_support::PressKey(m, "Space");
      stage = 3;
    }
  };
  EXPECT_THROW(rig.game.MainLoop(), game::ProgramEnd);
  EXPECT_EQ(rig.game.ClickCount, 1);
  EXPECT_GE(readsAfterWin, 3);
  EXPECT_EQ(rig.machine.Video().Mode(), pc::VideoMode::kText80x25);
}

}  // namespace
