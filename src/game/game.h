// The game: its module variables and its procedures, by the names of its
// design. The game is one module whose procedures read and change its
// variables directly; they are grouped in one struct so that a test can
// build a fresh game on a machine of its own, set the Board it wants and call
// CheckWin.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "device/device.h"
#include "game/game_view.h"
#include "pc/machine.h"
#include "platform/keyboard_services.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace game {

constexpr int kPieceColours = 8;
constexpr int kFrames = 9;
constexpr int kImageSlotWords = 141;
constexpr int kPointerShapeCount = 5;
constexpr int kNoticeLines = 23;
constexpr int kNoticeWidth = 80;

using ImageSlot = std::array<int16_t, kImageSlotWords>;

// The directions a click flips in, as CurrentDirection holds them; normal
// play takes them in this order, round and round.
enum Direction : int16_t { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

// The pointer's hot spot, the same column and row in every picture.
constexpr int16_t kPointerHotSpot = 7;

// The program's exit statuses: after the quit path or the win sequence, and
// after the trap path.
constexpr int kExitEnded = 0;
constexpr int kExitTrapped = 1;

// Thrown by the win sequence once the closing notice is up: the run is over.
struct ProgramEnd {
  int status;
};

// A fault of the game's own logic, such as a cell off the board: a clear
// error rather than a read or write outside the game's tables.
class GameFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The texts the program prints that are its own.
inline constexpr std::string_view kBanner = "Tessaro   2026    T.P.";
inline constexpr std::string_view kTitleLine = "      Tessaro  (2026, T.P.)";
inline constexpr std::string_view kTrapMessage = "This program requires EGA and a mouse.";
inline constexpr std::string_view kKeyHint = "H i t   a n y   k e y ";

// Hard play's pointer after a click, drawn from the game's random numbers:
// the direction of the next flip and the shape that shows it, the compass
// (0) over a direction drawn with a second value a fifth of the time. The
// solver draws the directions of a whole game through this too.
struct HardPointer {
  int16_t direction;
  int16_t pointerIndex;
};
HardPointer DrawHardPointer(platform::Random& random);

// The framed notice of rows 2 to 24, 80 code page 437 characters a line.
const std::array<std::string, kNoticeLines>& ClosingNotice();

class Game {
 public:
  explicit Game(pc::Machine& machine);

  // The main routine: start-up, the mode prompt, the main loop, and the quit,
  // win or trap path. Returns the exit status: 0 after the quit path or the
  // win sequence, 1 after the trap path.
  int Main();

  // Game flow and main loop. StartUp seeds the random numbers from the
  // clock, deals, and leaves the pointer up for the main loop once the mode
  // key has been read; the solver deals through it too, so that it deals
  // each clock's board as the game does.
  void StartUp();
  void MainLoop();
  void QuitPath();
  void TrapPath();
  void ChooseNextPointer();

  // Board and flip rules.
  void DealBoard();
  void FlipFrom(int16_t direction);
  void FlipAlongRow(const int16_t& start, const int16_t& limit, const int16_t& step);
  void FlipAlongColumn(const int16_t& start, const int16_t& limit, const int16_t& step);
  void TurnCoin(int column, int row);

  // Piece images and flip animation.
  void MakePieces();
  void FlipOut(const int16_t& x, const int16_t& y, const int16_t& colour);
  void FlipIn(const int16_t& x, const int16_t& y, const int16_t& colour);
  ImageSlot& Image(int colour, int frame);

  // Direction pointers and mouse set-up.
  void InitTables();
  void SetUpMouse();

  // Win check and celebration.
  void CheckWin();
  void Celebrate();

  // Text displays.
  void PrintVertical(const std::string& text);
  void ShowCounter(const std::string& label, const int16_t& value, const int16_t& digits,
                   const int16_t& column, const int16_t& colour);
  void DiscardKeys();
  void ShowClosingNotice();

  // The module variables.
  int16_t ClickCount = 0;
  int16_t FlipCount = 0;
  int16_t GameMode = 1;
  int16_t CurrentDirection = 1;
  int16_t PointerIndex = 1;
  int16_t CurrentColumn = 0;
  int16_t CurrentRow = 0;
  std::string KeyText;
  // Board[c][r]: column c 0..11 left to right, row r 0..7 top to bottom.
  std::array<std::array<int16_t, kRows>, kColumns> Board{};
  std::array<std::array<ImageSlot, kFrames>, kPieceColours> ImageStore{};
  std::array<device::ShapeRecord, kPointerShapeCount> PointerShapes{};
  std::array<int16_t, kColumns> ColumnX{};
  std::array<int16_t, kRows> RowY{};
  // The main loop's mouse call record.
  int16_t m1 = 0;
  int16_t m2 = 0;
  int16_t m3 = 0;
  int16_t m4 = 0;

  // Where the run has got to, for the view; no procedure of the game reads it.
  GameProgress Progress;

  // The read-only view for what runs around the game.
  GameView View() const { return GameView(*this); }

  platform::Screen screen;
  platform::KeyboardServices keyboard;
  platform::Random random;
  device::Device device;

 private:
  friend class GameView;
  // Only for the view's answer whether the pointer is on the screen: the
  // game itself reaches the machine through its services alone.
  const pc::Machine& shownOn_;
};

static_assert(std::is_same_v<decltype(Game::Board), BoardColours>);
static_assert(std::is_same_v<ImageSlot, std::array<int16_t, 141>>);

}  // namespace game
