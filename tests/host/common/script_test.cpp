/*
 * Checks the script language from single lines up to whole scripts, and the timing of its waits.
 * Single lines go straight to the parser; whole scripts go through a reader that takes them from a
 * file, a pipe or memory, refuses a bad one while it is being constructed, and only then hands out
 * commands in order. The clock a script's leading comments name is read in the same pass and kept
 * beside the commands. Scratch paths carry the process id, so test processes running side by side
 * do not overwrite each other's scripts.
 */
#include "host/common/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "host/common/options.h"
#include "host/common/printable.h"
#include "host/common/script_steps.h"
#include "host/solve/solve_host.h"
#include "pc/clock_text.h"
#include "solver/solver.h"

namespace {

using Kind = host::ScriptCommand::Kind;

// The table pins only which kind each line becomes, with stray blanks, a tab and a carriage return
// among the rows; the checks after the loop pin the arguments.
TEST(ScriptLine, ParsesEveryCommand) {
  struct Case {
    const char* text;
    Kind kind;
  };
  const Case cases[] = {
      {"wait 250", Kind::kWait},         {"ticks 3", Kind::kTicks},
      {"settle", Kind::kSettle},         {"key 1", Kind::kKey},
      {"key Escape", Kind::kKey},        {"key F12", Kind::kKey},
      {"move 10 199", Kind::kMove},      {"press", Kind::kPress},
      {"release right", Kind::kRelease}, {"click 0 0 middle", Kind::kClick},
      {"shot a b.png", Kind::kShot},     {"text out.txt", Kind::kText},
      {"  wait\t5  ", Kind::kWait},      {"settle\r", Kind::kSettle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto command = host::ParseScriptLine(c.text, 1);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->kind, c.kind);
  }
  // A path is the rest of the line, so it may hold spaces without quoting.
  EXPECT_EQ(host::ParseScriptLine("shot a b.png", 1)->path, "a b.png");
  EXPECT_EQ(host::ParseScriptLine("click 5 6 right", 1)->button, 2);
  EXPECT_EQ(host::ParseScriptLine("key Escape", 1)->key.stroke.character, 27);
  // An arrow key has no character to compare, so its PC scan code is checked instead.
  EXPECT_EQ(host::ParseScriptLine("key Up", 1)->key.stroke.scan, 0x48);
  // Shift is a valid key to script, but pressing it alone puts no stroke in the keyboard buffer.
  EXPECT_FALSE(host::ParseScriptLine("key Shift", 1)->key.entersBuffer);
  EXPECT_EQ(host::ParseScriptLine("key A", 1)->key.stroke.character, 'A');
}

// An empty result, not an error, is how the parser says a line holds no command; blanks before the
// # do not matter.
TEST(ScriptLine, BlankAndCommentLinesAreNothing) {
  for (const char* text : {"", "   ", "# a comment", "  #indented"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(host::ParseScriptLine(text, 1).has_value());
  }
}

TEST(ScriptLine, MalformedLinesNameTheirLine) {
  // Several rows sit just past a limit: 320 and 200 are one beyond the last pixel column 319 and
  // row 199, and the long wait does not fit in 64 bits.
  const char* cases[] = {
      "jump",   "wait",     "wait -1",     "wait 1.5", "wait 5 6",   "ticks x",
      "key",    "key Esc",  "key ab",      "key é",    "move 320 0", "move 0 200",
      "move 1", "press up", "click 1 2 3", "shot",     "settle now", "wait 99999999999999999999"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      host::ParseScriptLine(text, 42);
      // Records the failure without leaving the loop, so the remaining rows are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const host::ScriptError& error) {
      EXPECT_EQ(error.Line(), 42);
      // Searching backwards from position 0 can match only at the start, which makes this a test
      // of the message's prefix.
      EXPECT_EQ(std::string(error.what()).rfind("script line 42: ", 0), 0u) << error.what();
    }
  }
}

TEST(ScriptReader, ChecksTheWholeFileFirstThenReadsInOrder) {
  const std::string path =
      testing::TempDir() + "script_reader_test_" + std::to_string(getpid()) + ".txt";
  {
    // The inner block closes the stream, so the text is on disk before the reader opens the file.
    std::ofstream file(path);
    file << "# start\nsettle\n\nkey 1\nwait 10\n";
  }
  host::ScriptReader reader(path);
  EXPECT_EQ(reader.Next()->kind, Kind::kSettle);
  const auto key = reader.Next();
  EXPECT_EQ(key->kind, Kind::kKey);
  EXPECT_EQ(key->line, 4);
  EXPECT_EQ(reader.Next()->amount, 10u);
  EXPECT_FALSE(reader.Next().has_value());

  {
    std::ofstream file(path);
    file << "settle\nkey 1\nbogus\n";
  }
  try {
    host::ScriptReader bad(path);
    ADD_FAILURE() << "a malformed script was accepted";
  } catch (const host::ScriptError& error) {
    EXPECT_EQ(error.Line(), 3);
  }
  std::remove(path.c_str());
  // With the file gone the failure is one of input and output, a different type from a fault in
  // the script's text.
  EXPECT_THROW(host::ScriptReader missing(path), host::HostIoError);
}

// A script held in memory (the window's recording of the game so far) is
// read as a file is, its header too, and writes nothing.
TEST(ScriptReader, AScriptHeldInMemory) {
  host::ScriptReader reader("held", "# args: --clock 12:00:00.00\nsettle\n\nkey 1\nwait 10");
  // Hundredths of a second since midnight: 12 * 360000 = 4320000.
  EXPECT_EQ(reader.Header().clock_cs, 4320000u);
  EXPECT_EQ(reader.Next()->kind, Kind::kSettle);
  const auto key = reader.Next();
  EXPECT_EQ(key->kind, Kind::kKey);
  EXPECT_EQ(key->line, 4);
  EXPECT_EQ(reader.Next()->amount, 10u);
  EXPECT_FALSE(reader.Next().has_value());
  // The last two texts hold well-formed commands, refused here because they would write a file.
  for (const char* text : {"settle\nbogus\n", "settle\nshot x.png\n", "text x.txt\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(host::ScriptReader("held", text), host::ScriptError);
  }
}

// What a script's reader refuses before the program starts, and what it
// lets through: one table, each case a script's whole text.
TEST(ScriptReader, LimitsAndOddBytes) {
  const std::string dir = testing::TempDir();
  // Kept apart from the directory because one row names the script by a relative path and another
  // by its full path.
  const std::string name = "script_reader_limits_" + std::to_string(getpid()) + ".script";
  const std::string path = dir + name;
  struct Case {
    const char* name;
    std::string text;
    // The message, or "" for a script that is accepted.
    std::string message;
  };
  // Well under the line limit, so it is refused as a key and not for its length; the message
  // quotes only the first 40 characters.
  const std::string longWord(5000, 'x');
  const std::string keyForms =
      " (a character, a name such as Enter or F1, or scan:SS or scan:SS:CC in hexadecimal)";
  // The limit counts the whole line without its line end: "shot " takes 5 bytes, so limit - 5
  // letters fill it exactly, while a full limit of letters goes 5 bytes over.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFsettle\nkey 1\n", ""},
      {"byte-order mark not first", "settle\n\xEF\xBB\xBFsettle\n",
       "script line 2: unknown command '\\xEF\\xBB\\xBFsettle'"},
      {"control bytes", "settle\nfoo\x1B[31m\x07\n",
       "script line 2: unknown command 'foo\\x1B[31m\\x07'"},
      {"a C1 control and a stray byte", "key \xC2\x9B\xFF\n",
       "script line 1: unknown key '\\xC2\\x9B\\xFF'" + keyForms},
      {"a long word", "key " + longWord + "\n",
       "script line 1: unknown key '" + std::string(40, 'x') + "...'" + keyForms},
      {"a line at the limit", "shot " + std::string(host::kMaxScriptLine_bytes - 5, 'p') + "\n",
       ""},
      {"a line past the limit",
       "settle\nshot " + std::string(host::kMaxScriptLine_bytes, 'p') + "\n",
       "script line 2: the line goes on past 8192 bytes, the most a script line may hold"},
      {"shot over the script", "settle\nshot ./" + name + "\n",
       "script line 2: shot './" + name + "' would write over the script"},
      {"text over the script", "text " + path + "\n",
       "script line 1: text '" + host::Quoted(path) + "' would write over the script"},
  };
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The row with "./" reaches the script only if the working directory is the one that holds it.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream file(path, std::ios::binary);
      file << c.text;
    }
    try {
      host::ScriptReader reader(path);
      // A row that expects a message fails here, since its message is not empty.
      EXPECT_EQ(c.message, "") << "accepted";
      // Reads an accepted script to its end, so an error thrown later, by Next, would be caught as
      // well.
      while (reader.Next()) {
      }
    } catch (const host::ScriptError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  // The working directory belongs to the whole process, so later tests would otherwise run in the
  // scratch directory.
  ASSERT_EQ(chdir(cwd), 0);
  std::remove(path.c_str());
}

// What a script's header says of its board: one table, each case a
// script's whole text, read from a file and from a pipe alike.
TEST(ScriptHeader, NamesTheClockOfItsBoard) {
  const std::string dir = testing::TempDir();
  const std::string path = dir + "script_header_" + std::to_string(getpid()) + ".script";
  const std::string pipePath = dir + "script_header_pipe_" + std::to_string(getpid());
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> clock;
    // The fault's message, or "" for a header that is sound.
    std::string fault;
  };
  // Only comments before the first command count, and in a command line what follows --script is a
  // name, even when it looks like a clock. With two different clocks the first is kept and the
  // fault names the second one's line; the same clock twice is no fault.
  const Case cases[] = {
      {"a recording's first line",
       "# tessaro --headless --clock 07:07:07.07 --no-mouse --script my game.script\nsettle\n",
       "07:07:07.07", ""},
      {"a won game's second line",
       "# Tessaro: a won game, normal play, written by tessaro --solve.\n"
       "# args: --clock 09:30:00.00\n# clicks 119 flips 665\nsettle\nkey 1\n",
       "09:30:00.00", ""},
      {"after a mark and blank lines, with line ends of two bytes",
       "\xEF\xBB\xBF\r\n#args:   --clock=23:59:59.99\r\nsettle\r\n", "23:59:59.99", ""},
      {"no header", "settle\nkey 1\n", std::nullopt, ""},
      {"comments that name no clock",
       "# a game of mine\n# tessaro --headless --script x.script\n# clock 09:30:00.00\nsettle\n",
       std::nullopt, ""},
      {"a clock after the first command", "settle\n# args: --clock 09:30:00.00\n", std::nullopt,
       ""},
      {"the script's name in a command line",
       "# tessaro --headless --script --clock 09:30:00.00\nsettle\n", std::nullopt, ""},
      {"the same clock twice",
       "# tessaro --headless --clock 07:07:07.07 --script a\n# args: --clock 07:07:07.07\n",
       "07:07:07.07", ""},
      {"hours past 23", "# args: --clock 24:00:00.00\nsettle\n", std::nullopt,
       "script line 1: the header's --clock '24:00:00.00' is not a time of day HH:MM:SS.CC"},
      {"a clock without its time", "#\n# args: --no-mouse --clock\nsettle\n", std::nullopt,
       "script line 2: the header's --clock '' is not a time of day HH:MM:SS.CC"},
      {"two clocks",
       "# tessaro --headless --clock 07:07:07.07 --script a\n# args: --clock 09:30:00.00\n",
       "07:07:07.07", "script line 2: the header names two clocks, 07:07:07.07 and 09:30:00.00"},
  };
  for (const Case& c : cases) {
    for (const bool piped : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (piped ? ", from a pipe" : ", from a file"));
      std::thread writer;
      if (piped) {
        ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
        // Opening a pipe to write blocks until someone opens it to read, so the writer needs a
        // thread of its own while this one constructs the reader.
        writer = std::thread([&] { std::ofstream(pipePath, std::ios::binary) << c.text; });
      } else {
        // The temporary stream is closed at the end of the statement, before the reader opens the
        // file.
        std::ofstream(path, std::ios::binary) << c.text;
      }
      const host::ScriptReader reader(piped ? pipePath : path);
      // Joining before the reader exists would wait forever on the writer's open. In the file case
      // no thread was started, so there is nothing to join.
      if (writer.joinable()) writer.join();
      const host::ScriptHeader& header = reader.Header();
      EXPECT_EQ(header.clock_cs, c.clock ? pc::ParseClockText(*c.clock) : std::nullopt);
      // A bad header does not make the constructor throw; its error is kept as a value, and the
      // script can still be read.
      EXPECT_EQ(header.fault ? std::string(header.fault->what()) : "", c.fault);
      // Making a pipe fails if the path exists, so it is removed before the next case makes it
      // again.
      if (piped) std::remove(pipePath.c_str());
    }
  }
  std::remove(path.c_str());
}

// The won game --solve writes names its board to the replay.
TEST(ScriptHeader, OfAWonGameNamesItsBoard) {
  const std::string path = testing::TempDir() + "won_header_" + std::to_string(getpid());
  for (const int16_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    // 09:30:10.00 in hundredths: 3240000 + 180000 + 1000. The deal and the script must be given
    // the same clock.
    const uint32_t clock_cs = 3421000;
    const solver::Deal deal = solver::DealFor(mode, clock_cs);
    std::ofstream(path, std::ios::binary)
        << host::WinningScript(mode, clock_cs, {{0, 0}}, deal.board, "a test");
    const host::ScriptReader reader(path);
    EXPECT_EQ(reader.Header().clock_cs, clock_cs);
    EXPECT_FALSE(reader.Header().fault.has_value());
  }
  std::remove(path.c_str());
}

// A script that can be read only once is held as it was read: every
// command comes back in order, the last line without its line end too.
TEST(ScriptReader, HoldsAPipeAsItWasRead) {
  const std::string path = testing::TempDir() + "script_reader_pipe_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(path) << "# tessaro\nsettle\n\nkey 1\nwait 10"; });
  host::ScriptReader reader(path);
  writer.join();
  // The path is gone before the first command is asked for, so the commands cannot come from
  // opening it a second time.
  std::remove(path.c_str());
  EXPECT_EQ(reader.Next()->kind, Kind::kSettle);
  const auto key = reader.Next();
  EXPECT_EQ(key->kind, Kind::kKey);
  EXPECT_EQ(key->line, 4);
  EXPECT_EQ(reader.Next()->amount, 10u);
  EXPECT_FALSE(reader.Next().has_value());
}

// An endless script, as /dev/zero or a pipe that never ends gives, stops at
// the limit instead of filling the memory or the disk.
TEST(ScriptReader, EndlessScriptsStopAtTheLimit) {
  try {
    host::ScriptReader reader("/dev/zero");
    ADD_FAILURE() << "accepted";
  } catch (const host::ScriptError& error) {
    // Zero bytes hold no line end, so the endless input is one line and the line limit is what
    // stops it.
    EXPECT_EQ(error.Line(), 1);
    EXPECT_NE(std::string(error.what()).find("8192 bytes"), std::string::npos) << error.what();
  }
}

}  // namespace

// Shared by the headless run and the window's replay: many short waits add
// up to the time they name together, not to a sum of rounded-down parts.
TEST(WaitLengths, AddUpExactly) {
  struct Case {
    int waits;
    uint64_t each_ms;
  };
  // At 1193.182 clocks a millisecond, seven waits of 1 ms must give 8352; rounding each down to
  // 1193 would give 8351.
  for (const Case& c : {Case{1, 1}, Case{7, 1}, Case{1000, 1}, Case{3, 333}, Case{40, 55}}) {
    SCOPED_TRACE(std::to_string(c.waits) + " waits of " + std::to_string(c.each_ms) + " ms");
    host::WaitLengths lengths;
    host::ScriptCommand wait;
    wait.kind = Kind::kWait;
    wait.amount = c.each_ms;
    uint64_t total = 0;
    // One object must see all the waits, because the fraction cut from one has to be made up in a
    // later one.
    for (int i = 0; i < c.waits; ++i) total += lengths.Of(wait);
    EXPECT_EQ(total, c.waits * c.each_ms * pc::kPitClocksPerSecond / 1000);
  }
  host::WaitLengths lengths;
  host::ScriptCommand ticks;
  ticks.kind = Kind::kTicks;
  ticks.amount = 3;
  // Ticks are whole numbers of clocks, so they convert exactly, with nothing to carry.
  EXPECT_EQ(lengths.Of(ticks), 3 * pc::kPitClocksPerTick);
}
