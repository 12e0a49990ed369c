// The win check after every click and, on a solved board, the celebration,
// the summary and the end of the run.
#include <numeric>

#include "game/game.h"
#include "platform/numbers.h"

namespace game {

void Game::CheckWin() {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (Board[c][r] != Board[0][0]) return;
    }
  }
  // The summary shows the counts of the moment of the win, not the
  // celebration's flips.
  const int16_t savedClicks = ClickCount;
  const int16_t savedFlips = FlipCount;
  Progress.ending = Ending::kWin;
  Progress.finalClicks = savedClicks;
  Progress.finalFlips = savedFlips;
  Progress.phase = Phase::kCelebrating;

  PrintVertical(std::string(kKeyHint));
  Celebrate();

  screen.ClearScreen();
  if (GameMode == 0) {
    screen.PrintText("ABSOLUTELY unbelievable!", true);
    screen.PrintText("What a job! Way to go!", true);
    screen.PrintText("Rah Rah Yeah Yeah Yeah!", true);
    screen.PrintText("", true);
  }
  screen.PrintText("!!! You Win !!!", true);
  screen.PrintText("mouse clicks=", false);
  screen.PrintNumber(savedClicks);
  screen.PrintText("flips=", false);
  screen.PrintNumber(savedFlips);
  screen.PrintText("", true);
  screen.PrintText("Hit any key.", true);
  Progress.phase = Phase::kWaitingForKey;
  keyboard.WaitKeyPress();
  ShowClosingNotice();
  throw ProgramEnd{kExitEnded};
}

void Game::Celebrate() {
  std::array<int16_t, 16> CelebrationPalette{};
  std::iota(CelebrationPalette.begin(), CelebrationPalette.end(), int16_t{0});
  int p = 1;
  // Keys typed before the celebration do not end it.
  DiscardKeys();
  for (;;) {
    const std::string key = keyboard.ReadKey();
    // Never column 0, never row 7, never to the right.
    const int column = platform::Floor(double{random.NextRandom()} * 11) + 1;
    const int row = platform::Floor(double{random.NextRandom()} * 7);
    // The background, entry 0, keeps its colour; the others step through
    // colours 1 to 15, one entry a pass.
    CelebrationPalette[p] = static_cast<int16_t>(CelebrationPalette[p] % 15 + 1);
    screen.SetPalette(CelebrationPalette);
    p += 1;
    if (p == 16) p = 1;
    const int direction = platform::Floor(double{random.NextRandom()} * 4);
    CurrentRow = static_cast<int16_t>(row);
    CurrentColumn = static_cast<int16_t>(column);
    FlipFrom(static_cast<int16_t>(direction));
    // The pass that read the key still makes its palette step and its flip.
    if (!key.empty()) {
      screen.RestorePalette();
      return;
    }
  }
}

}  // namespace game
