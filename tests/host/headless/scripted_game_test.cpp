// Whole games played by the built program on a script: the quit path, the
// missing hardware, clicks held and keys typed during an animation, won
// games in both modes, a script that ends too early, and the same run twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunTessaro;
using testing_support::ScratchDirectory;
using testing_support::SplitScreenText;

// Row `row` (1-based) of a text dump, trailing blanks dropped.
std::string Row(const std::string& dump, int row) {
  std::istringstream lines(dump);
  std::string line;
  for (int i = 0; i < row && std::getline(lines, line); ++i) {
  }
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Column `column` (1-based) of a text dump from row first to last.
std::string Column(const std::string& dump, int column, int first, int last) {
  const auto rows = SplitScreenText(dump);
  std::string text;
  for (int row = first; row <= last; ++row) text += rows.at(size_t(row - 1)).at(size_t(column - 1));
  return text;
}

const char* kStart = "settle\nkey 1\nsettle\n";

TEST(ScriptedGame, QuitBeforeAnyClick) {
  const fs::path dir = ScratchDirectory("quit");
  const auto run =
      RunTessaro(dir, "--headless",
                 std::string(kStart) + "key Escape\nsettle\ntext quit.txt\nshot quit.png\nkey a\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, testing_support::ExpectedNoticeDump());
  EXPECT_EQ(run.err, "");
  const std::string quit = ReadFile(dir / "quit.txt");
  EXPECT_EQ(Row(quit, 1), "Quitting at");
  EXPECT_EQ(Row(quit, 2), "mouse clicks= 0");
  EXPECT_EQ(Row(quit, 3), "flips= 0");
  EXPECT_EQ(Row(quit, 4), "");
  EXPECT_EQ(Row(quit, 5), "Hit any key!");
  // The summary is white: the banner left colour 15 in force.
  testing_support::RgbPicture shot;
  ASSERT_TRUE(testing_support::ReadPng(dir / "quit.png", shot));
  ASSERT_EQ(shot.width, 320);
  std::set<uint32_t> colours;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) colours.insert(shot.At(x, y));
  }
  EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
}

TEST(ScriptedGame, MissingMouseOrGraphicsEndsAtOnce) {
  for (const char* options : {"--no-mouse", "--no-graphics", "--no-mouse --no-graphics"}) {
    const fs::path dir = ScratchDirectory("missing");
    const auto run = RunTessaro(dir, std::string("--headless ") + options, "settle\nkey 1\n");
    EXPECT_EQ(run.status, 1) << options;
    EXPECT_EQ(run.out, "This program requires EGA and a mouse.\n") << options;
  }
}

// A press held for three seconds is one click; the next pass finds the
// button up and nothing more happens.
TEST(ScriptedGame, HeldClickCountsOnce) {
  const fs::path dir = ScratchDirectory("held");
  const auto run = RunTessaro(dir, "--headless",
                              std::string(kStart) +
                                  "move 100 100\npress\nwait 3000\nrelease\nsettle\ntext held.txt\n"
                                  "key Escape\nsettle\ntext quit.txt\nkey a\n");
  EXPECT_EQ(run.status, 0);
  const std::string held = ReadFile(dir / "held.txt");
  EXPECT_EQ(Column(held, 39, 13, 23), "Clicks=0001");
  EXPECT_EQ(Column(held, 40, 13, 23), "Flips=00005");
  EXPECT_EQ(Row(ReadFile(dir / "quit.txt"), 2), "mouse clicks= 1");
}

// Escape typed during the animation is read after the click: the flips of
// that click are all made and counted, then the game quits.
TEST(ScriptedGame, EscapeDuringTheAnimationEndsAfterTheClick) {
  const fs::path dir = ScratchDirectory("escape");
  const auto run = RunTessaro(dir, "--headless",
                              std::string(kStart) +
                                  "move 61 185\npress\nticks 3\nkey Escape\nticks 2\nrelease\n"
                                  "settle\ntext quit.txt\nkey a\n");
  EXPECT_EQ(run.status, 0);
  const std::string quit = ReadFile(dir / "quit.txt");
  EXPECT_EQ(Row(quit, 1), "Quitting at");
  EXPECT_EQ(Row(quit, 2), "mouse clicks= 1");
  EXPECT_EQ(Row(quit, 3), "flips= 8");
}

// Keys typed together, or during a flip, are all read at once: the game
// quits on the Escape among them, and `settle` waits until it has.
TEST(ScriptedGame, WaitingKeysAreReadBeforeTheGameSettles) {
  struct Case {
    const char* name;
    std::string keys;
    const char* clicks;
  };
  std::string fullBuffer;
  for (int k = 0; k < 14; ++k) fullBuffer += "key x\n";
  const Case cases[] = {
      {"two keys at the board", "key 2\nkey Escape\n", "mouse clicks= 0"},
      {"four keys during a flip", "click 111 85\nkey 2\nkey 3\nkey 4\nkey Escape\n",
       "mouse clicks= 1"},
      {"a full buffer", fullBuffer + "key Escape\n", "mouse clicks= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ScratchDirectory("waiting_keys");
    const auto run = RunTessaro(dir, "--headless",
                                std::string(kStart) + c.keys + "settle\ntext quit.txt\nkey a\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == testing_support::ExpectedNoticeDump()) << "no closing notice";
    const std::string quit = ReadFile(dir / "quit.txt");
    EXPECT_EQ(Row(quit, 1), "Quitting at");
    EXPECT_EQ(Row(quit, 2), c.clicks);
  }
}

// The celebration runs through every command that lets time pass: after a
// wait the palette has turned, and it never settles.
TEST(ScriptedGame, TheCelebrationRunsThroughWaits) {
  std::string script = ReadFile(fs::path(TESSARO_TEST_DATA) / "golden" / "win_normal.script");
  const std::string clock = script.substr(script.find("--clock "), 19);
  script = script.substr(0, script.find("# The celebration"));
  {
    const fs::path dir = ScratchDirectory("celebration_wait");
    const auto run = RunTessaro(dir, "--headless " + clock, script + "wait 3000\nshot c.png\n");
    EXPECT_EQ(run.status, 3) << run.err;
    testing_support::RgbPicture shot;
    ASSERT_TRUE(testing_support::ReadPng(dir / "c.png", shot));
    // Between the coins: the board's blue until the palette turns.
    EXPECT_NE(shot.At(24, 24), 0x0000AAu);
  }
  {
    const fs::path dir = ScratchDirectory("celebration_settle");
    const auto run = RunTessaro(dir, "--headless " + clock, script + "settle\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("did not settle within 600 s"), std::string::npos) << run.err;
  }
}

// The solver's games, kept with the golden files, win in both modes with
// the counts it worked out.
TEST(ScriptedGame, SolvedGamesWin) {
  struct Case {
    const char* name;
    std::vector<std::string> praise;
  };
  for (const Case& c :
       {Case{"win_normal", {}}, Case{"win_hard",
                                     {"ABSOLUTELY unbelievable!", "What a job! Way to go!",
                                      "Rah Rah Yeah Yeah Yeah!", ""}}}) {
    const std::string script =
        ReadFile(fs::path(TESSARO_TEST_DATA) / "golden" / (std::string(c.name) + ".script"));
    int clicks = 0, flips = 0;
    ASSERT_EQ(std::sscanf(script.c_str() + script.find("# clicks "), "# clicks %d flips %d",
                          &clicks, &flips),
              2);
    const std::string clock = script.substr(script.find("--clock "), 19);
    const fs::path dir = ScratchDirectory(c.name);
    const auto run = RunTessaro(dir, "--headless " + clock, script);
    EXPECT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_EQ(run.out, testing_support::ExpectedNoticeDump()) << c.name;
    const std::string summary = ReadFile(dir / (std::string(c.name) + ".txt"));
    int row = 1;
    for (const std::string& line : c.praise) EXPECT_EQ(Row(summary, row++), line) << c.name;
    EXPECT_EQ(Row(summary, row++), "!!! You Win !!!") << c.name;
    EXPECT_EQ(Row(summary, row++), "mouse clicks= " + std::to_string(clicks)) << c.name;
    EXPECT_EQ(Row(summary, row++), "flips= " + std::to_string(flips)) << c.name;
    EXPECT_EQ(Row(summary, row++), "") << c.name;
    EXPECT_EQ(Row(summary, row++), "Hit any key.") << c.name;
  }
}

TEST(ScriptedGame, ScriptEndingDuringTheGameGivesStatus3) {
  const fs::path dir = ScratchDirectory("early");
  const auto run = RunTessaro(dir, "--headless", std::string(kStart) + "click 100 100\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
}

// Virtual time: the same script and clock give the same bytes every run.
TEST(ScriptedGame, SameScriptSameOutput) {
  const std::string script = std::string(kStart) +
                             "click 111 85\nsettle\nclick 200 30\nwait 100\nshot mid.png\n"
                             "settle\ntext play.txt\nshot play.png\nkey Escape\nsettle\nkey a\n";
  std::vector<std::vector<std::string>> outputs;
  for (const char* name : {"same_a", "same_b"}) {
    const fs::path dir = ScratchDirectory(name);
    const auto run = RunTessaro(dir, "--headless --clock 17:45:12.34", script);
    EXPECT_EQ(run.status, 0);
    outputs.push_back({run.out, ReadFile(dir / "mid.png"), ReadFile(dir / "play.txt"),
                       ReadFile(dir / "play.png")});
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_FALSE(outputs[0][1].empty());
}

}  // namespace
