/*
 * Drives the game on a simulated machine inside the test process, and runs the built program as a
 * child process through the shell. In the first case the host's poll callback moves the machine's
 * time and gives each test a hook for pressing keys or moving the pointer. Helpers then turn video
 * memory, stored images and PNG files into plain cells and pixels that a test can compare. In the
 * second case a scratch directory holds the script and the captured output, which are read back
 * once the command has ended.
 */
#include "test_support.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pc/cp437.h"
#include "pc/key_codes.h"
#include "pc/screen_text.h"

namespace testing_support {

void TestHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  ++polls;
  if (kind == pc::PollKind::kClock) {
    ++clockPolls;
  } else {
    ++inputPolls;
  }
  // The poll that exceeds the limit throws before the hook runs, so a game waiting for input that
  // never comes ends the test instead of hanging it.
  if (polls > limit) throw PollLimitReached{};
  if (hook) hook(machine, kind, idle);
  // Time moves after the hook, which therefore sees the clock as it stood at the poll. A clock
  // poll jumps straight to the next tick, so waiting loops finish quickly; an input poll adds a
  // thousandth of a second.
  if (kind == pc::PollKind::kClock) {
    machine.AdvanceTime(machine.Clock().PitClocksUntilNextTick());
  } else {
    machine.AdvanceTime(pc::kPitClocksPerSecond / 1000);
  }
}

GameRig::GameRig(uint32_t timeOfDay_cs)
    : machine(pc::MachineOptions{true, true, timeOfDay_cs}), game(machine) {
  machine.SetHost(&host);
}

void GameRig::Prepare() {
  game.screen.SetGraphicsMode();
  game.MakePieces();
  game.InitTables();
}

void GameRig::PrepareBoard() {
  Prepare();
  game.screen.FillBox(0, 0, 297, 195, 1);
  game.DealBoard();
}

// Changes the board and the screen together so that they agree; the indexes are not checked here.
void GameRig::PutCoin(int column, int row, int colour) {
  game.Board[column][row] = static_cast<int16_t>(colour);
  game.screen.PasteImage(game.ColumnX[column], game.RowY[row], game.ImageStore[colour][1]);
}

void PressKey(pc::Machine& machine, const std::string& key) {
  // One character is looked up as a character and anything else as a key name, so "1" and "Space"
  // take different paths.
  const auto press = key.size() == 1 ? pc::KeyForCharacter(key[0]) : pc::KeyForName(key);
  if (!press) throw std::invalid_argument("no such key: " + key);
  machine.PressKey(press->stroke, press->entersBuffer);
}

namespace {

std::vector<std::string> SplitUtf8(const std::string& text) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < text.size();) {
    // The lead byte alone gives the length, so the text must be valid UTF-8: bytes 41 E2 96 88
    // make two cells, of one and three bytes.
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back(text.substr(i, length));
    i += length;
  }
  return cells;
}

}  // namespace

std::vector<std::vector<std::string>> ScreenCells(const pc::Machine& machine) {
  std::vector<std::vector<std::string>> cells;
  for (const std::string& row : pc::ScreenRows(machine.Video())) cells.push_back(SplitUtf8(row));
  return cells;
}

std::vector<std::vector<std::string>> SplitScreenText(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) rows.push_back(SplitUtf8(line));
  return rows;
}

// Rows and columns count from 1 and `last` is included; a cell off the screen throws
// std::out_of_range.
std::string ColumnText(const pc::Machine& machine, int column, int first, int last) {
  const auto cells = ScreenCells(machine);
  std::string text;
  for (int row = first; row <= last; ++row) text += cells.at(row - 1).at(column - 1);
  return text;
}

std::string RowText(const pc::Machine& machine, int row) {
  return pc::ScreenRows(machine.Video()).at(row - 1);
}

Picture Decode(const game::ImageSlot& slot) {
  Picture picture;
  picture.width = slot[0];
  picture.height = slot[1];
  // Pixels start at 0 because each plane only ORs in its own bit.
  picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);
  const auto byteAt = [&slot](size_t index) {
    const auto word = static_cast<uint16_t>(slot[index / 2]);
    return static_cast<uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
  };
  const size_t rowBytes = size_t(picture.width + 7) / 8;
  for (int y = 0; y < picture.height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      // The two size words take 4 bytes, then each row holds its four planes in turn. At width 10
      // a plane row is 2 bytes, so row 1, plane 2 starts at 4 + (4 + 2) * 2 = 16, and x = 9 is bit
      // 6 of byte 17, the high byte of word 8.
      const size_t start = 4 + (size_t(y) * 4 + size_t(plane)) * rowBytes;
      for (int x = 0; x < picture.width; ++x) {
        if ((byteAt(start + size_t(x) / 8) >> (7 - x % 8)) & 1) {
          picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] |=
              static_cast<uint8_t>(1 << plane);
        }
      }
    }
  }
  return picture;
}

bool ScreenShows(const pc::Machine& machine, int x, int y, const game::ImageSlot& slot) {
  const Picture picture = Decode(slot);
  for (int dy = 0; dy < picture.height; ++dy) {
    for (int dx = 0; dx < picture.width; ++dx) {
      if (machine.Video().Pixel(x + dx, y + dy) != picture.At(dx, dy)) return false;
    }
  }
  return true;
}

bool ReadPng(const std::filesystem::path& path, RgbPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Packs as 0xRRGGBB: bytes 12, 34, 56 in hex become 0x123456.
    picture.pixels[i] =
        uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | uint32_t{bytes[3 * i + 2]};
  }
  return true;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::filesystem::path ScratchDirectory(const std::string& name) {
  // The process id keeps test processes running at once apart; within one process, reusing a name
  // empties the earlier directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tessaro_test_" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

RunResult RunTessaro(const std::filesystem::path& dir, const std::string& arguments,
                     const std::string& script) {
  // The arguments go in unquoted so that the shell splits them into words.
  std::string command = std::string("'") + TESSARO_BINARY + "' " + arguments;
  if (!script.empty()) {
    WriteFile(dir / "input.script", script);
    command += " --script '" + (dir / "input.script").string() + "'";
  }
  // Relative paths in the script name files in the test's directory.
  command = "cd '" + dir.string() + "' && " + command + " >'" + (dir / "stdout").string() +
            "' 2>'" + (dir / "stderr").string() + "'";
  const int raw = std::system(command.c_str());
  RunResult result;
  // A command that did not exit normally gives -1, which no exit status can equal.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(dir / "stdout");
  result.err = ReadFile(dir / "stderr");
  return result;
}

std::string ExpectedNoticeDump() {
  std::string dump = "\n";
  for (const std::string& line : game::ClosingNotice()) dump += pc::Cp437StringToUtf8(line) + "\n";
  return dump;
}

}  // namespace testing_support
