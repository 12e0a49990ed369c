// Helpers shared by the game's tests: a machine with a host the test steers,
// a game on it, the screen read back as characters and pictures, and the
// built program run on a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "pc/machine.h"

namespace testing_support {

// Whether this build runs under the address sanitizer, whose shadow memory
// needs more address space than a test's limits leave.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Thrown by the host when the program polls more often than a test allows:
// a wait that should have ended, or a loop that never ends.
struct PollLimitReached {};

// A host that lets time pass as a PC's would: a poll of the clock moves on to
// the next tick, any other poll by one millisecond. Before that, the test's
// hook may deliver keys, move the pointer or record what it sees.
class TestHost : public pc::Host {
 public:
  using Hook = std::function<void(pc::Machine&, pc::PollKind, bool idle)>;

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  Hook hook;
  uint64_t polls = 0;
  uint64_t clockPolls = 0;
  uint64_t inputPolls = 0;
  uint64_t limit = 2'000'000;
};

// A machine, its host and a game on it. Prepare() brings the game to where
// start-up leaves it before the mode prompt: graphics mode, coin images and
// tables.
struct GameRig {
  explicit GameRig(uint32_t timeOfDay_cs = 12u * 60u * 60u * 100u);
  void Prepare();
  // Prepare(), the board background and a deal: the play screen without the
  // pointer.
  void PrepareBoard();
  // Sets a cell's colour and draws it at rest, as a deal would.
  void PutCoin(int column, int row, int colour);

  pc::Machine machine;
  TestHost host;
  game::Game game;
};

// Presses a key by script name ("Escape", "Space") or as one character.
void PressKey(pc::Machine& machine, const std::string& key);

// The 25 rows of the screen, each split into its cells (one UTF-8 character
// each).
std::vector<std::vector<std::string>> ScreenCells(const pc::Machine& machine);
// The cells of one 1-based column from row first to row last, joined.
std::string ColumnText(const pc::Machine& machine, int column, int first, int last);
// A `text` dump split into rows of cells (one UTF-8 character each).
std::vector<std::vector<std::string>> SplitScreenText(const std::string& text);
// One 1-based row, trailing blanks kept.
std::string RowText(const pc::Machine& machine, int row);

// A captured image decoded to one attribute a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Picture Decode(const game::ImageSlot& slot);
// True when the screen rectangle at (x, y) holds exactly the image.
bool ScreenShows(const pc::Machine& machine, int x, int y, const game::ImageSlot& slot);

// An RGB picture read from a PNG file: 0xRRGGBB a pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
bool ReadPng(const std::filesystem::path& path, RgbPicture& picture);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// A fresh directory for one test's files.
std::filesystem::path ScratchDirectory(const std::string& name);

// The built program run with the given arguments; the script, when given,
// is written to `dir`/input.script and passed with --script.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};
RunResult RunTessaro(const std::filesystem::path& dir, const std::string& arguments,
                     const std::string& script);

// The text the program leaves on standard output after the closing notice.
std::string ExpectedNoticeDump();

}  // namespace testing_support
