// The main routine: start-up, the mode prompt, the main loop and its two
// plain endings. The win sequence lives with the win check.
#include "game/game.h"
#include "platform/numbers.h"
#include "platform/service_failure.h"

namespace game {

namespace {

using namespace pc::mouse_service;

constexpr int kPromptColour = 4;
constexpr int kBoardColour = 1;
constexpr int kBoardRight = 297;
constexpr int kBoardBottom = 195;
constexpr char kEscape = 27;

}  // namespace

Game::Game(pc::Machine& machine)
    : screen(machine), keyboard(machine), device(machine), shownOn_(machine) {}

int Game::Main() {
  // From here on any failure a service reports ends the run through the
  // trap path; the seed, StartUp's first step, reports none.
  try {
    StartUp();
    MainLoop();
    QuitPath();
    Progress.phase = Phase::kEnded;
    return kExitEnded;
  } catch (const ProgramEnd& end) {
    Progress.phase = Phase::kEnded;
    return end.status;
  } catch (const platform::ServiceFailure&) {
    TrapPath();
    Progress.phase = Phase::kEnded;
    return kExitTrapped;
  }
}

void Game::StartUp() {
  random.SeedRandom(keyboard.SecondsSinceMidnight());
  screen.SetGraphicsMode();

  m1 = m2 = m3 = m4 = 0;
  m1 = kReset;
  device.MouseCall(m1, m2, m3, m4);
  if (m1 != pc::kMouseDriverInstalled) throw platform::ServiceFailure("no mouse");

  CurrentDirection = 1;
  ClickCount = 0;
  FlipCount = 0;

  MakePieces();
  InitTables();

  // The prompt stands on row 6, over "Making pieces".
  screen.PrintText("", true);
  screen.SetTextColour(kPromptColour);
  screen.PrintText("Press 1 for normal or 0 for hard", false);
  Progress.phase = Phase::kModePrompt;
  do {
    KeyText = keyboard.ReadKey();
  } while (KeyText != "1" && KeyText != "0");

  PrintVertical(std::string(kBanner));
  GameMode = KeyText == "1" ? 1 : 0;
  screen.FillBox(0, 0, kBoardRight, kBoardBottom, kBoardColour);
  DealBoard();
  SetUpMouse();
  Progress.phase = Phase::kPlaying;
}

void Game::MainLoop() {
  for (;;) {
    KeyText = keyboard.ReadKey();
    if (KeyText == std::string(1, kEscape)) return;

    m1 = kReadPositionAndButtons;
    device.MouseCall(m1, m2, m3, m4);
    const int16_t buttons = m2;
    // The driver reports x doubled in this mode.
    CurrentRow = platform::ToInteger(platform::Floor(m4 / static_cast<double>(kCellPitch_px)));
    CurrentColumn = platform::ToInteger(platform::Floor(m3 / (2.0 * kCellPitch_px)));

    if (buttons != 0) {
      ClickCount = static_cast<int16_t>(ClickCount + 1);
      // Hide the pointer before drawing, or a driver that restores what was
      // under it would put stale pixels back over the new coins.
      m1 = kHidePointer;
      m2 = m3 = m4 = 0;
      device.MouseCall(m1, m2, m3, m4);
      ShowCounter("Clicks=", ClickCount, 4, 39, 12);
      FlipFrom(CurrentDirection);
      ShowCounter("Flips=", FlipCount, 5, 40, 13);
      // One press, one click: wait until every button is up again.
      do {
        m1 = kReadPositionAndButtons;
        device.MouseCall(m1, m2, m3, m4);
      } while (m2 != 0);
      CheckWin();
      ChooseNextPointer();
    }

    m1 = kShowPointer;
    m2 = m3 = m4 = 0;
    device.MouseCall(m1, m2, m3, m4);
  }
}

HardPointer DrawHardPointer(platform::Random& random) {
  const int16_t drawn = platform::ToInteger(platform::Floor(double{random.NextRandom()} * 5));
  if (drawn != 0) return {drawn, drawn};
  // The compass hides a direction drawn with a fresh value.
  return {platform::ToInteger(platform::Floor(double{random.NextRandom()} * 4) + 1), 0};
}

void Game::ChooseNextPointer() {
  if (GameMode == 1) {
    CurrentDirection = static_cast<int16_t>(CurrentDirection + 1);
    if (CurrentDirection == kRight + 1) CurrentDirection = kUp;
    PointerIndex = CurrentDirection;
  } else {
    const HardPointer drawn = DrawHardPointer(random);
    CurrentDirection = drawn.direction;
    PointerIndex = drawn.pointerIndex;
  }
  int16_t n1 = kSetGraphicsShape;
  int16_t n2 = kPointerHotSpot;
  int16_t n3 = kPointerHotSpot;
  device.MouseCall(n1, n2, n3, PointerShapes.at(static_cast<size_t>(PointerIndex)));
}

void Game::QuitPath() {
  Progress.ending = Ending::kQuit;
  Progress.finalClicks = ClickCount;
  Progress.finalFlips = FlipCount;
  Progress.phase = Phase::kWaitingForKey;
  screen.MoveTextCursor(1, 1);
  screen.ClearScreen();
  screen.PrintText("Quitting at", true);
  screen.PrintText("mouse clicks=", false);
  screen.PrintNumber(ClickCount);
  screen.PrintText("flips=", false);
  screen.PrintNumber(FlipCount);
  screen.PrintText("", true);
  screen.PrintText("Hit any key!", true);
  keyboard.WaitKeyPress();
  ShowClosingNotice();
}

void Game::TrapPath() {
  Progress.ending = Ending::kTrap;
  screen.ClearScreen();
  screen.SetTextMode();
  screen.PrintText(kTrapMessage, true);
}

}  // namespace game
