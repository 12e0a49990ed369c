#include "host/common/script_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/common/script.h"
#include "pc/bios_clock.h"
#include "pc/mouse_driver.h"

namespace host {
namespace {

// Timer clocks in a number of microseconds.
uint64_t Pit(uint64_t us) { return us * pc::kPitClocksPerSecond / 1'000'000; }

TEST(ScriptRecorder, WaitsAddUpToTheRoundedTime) {
  std::ostringstream out;
  ScriptRecorder recorder(out);
  // A thousand keys 1.4 ms apart: waits of 1 ms each would lose 0.4 ms a
  // key; the recorder's waits must still end at 1400 ms.
  for (int i = 1; i <= 1000; ++i) recorder.Key(Pit(1400 * uint64_t(i)), "a");
  std::istringstream lines(out.str());
  std::string command;
  uint64_t total_ms = 0;
  while (lines >> command) {
    if (command == "wait") {
      uint64_t ms = 0;
      lines >> ms;
      total_ms += ms;
    } else {
      lines >> command;
    }
  }
  EXPECT_EQ(total_ms, 1400u);
}

// An input is replayed between the same two ticks of the timer as it came
// in: a press just after the tick that ends a flip is never replayed before
// it, nor one just before a tick after it. Around the first ticks of
// machines started at several clocks (each placing its ticks otherwise).
TEST(ScriptRecorder, AnInputIsReplayedInTheTickItCameIn) {
  for (const uint32_t clock_cs : {0u, 1u, 3720040u, 4320000u, 8639999u}) {
    const uint64_t phase = uint64_t{clock_cs} * pc::kPitClocksPerSecond / 100 % 65536;
    for (uint64_t boundary = 65536 - phase; boundary < 6 * 65536; boundary += 65536) {
      for (const int64_t offset : {-1200, -700, -600, -300, -1, 0, 1, 300, 600, 700, 1200}) {
        const uint64_t at = boundary + static_cast<uint64_t>(offset);
        SCOPED_TRACE(std::to_string(clock_cs) + " cs, " + std::to_string(at) + " clocks");
        std::ostringstream out;
        ScriptRecorder recorder(out);
        recorder.StartClock(clock_cs);
        recorder.Key(at, "a");
        uint64_t ms = 0;
        std::sscanf(out.str().c_str(), "wait %lu", &ms);
        // As the replay's waits count the time (script_steps.h).
        const uint64_t replayed = ms * pc::kPitClocksPerSecond / 1000;
        EXPECT_EQ((phase + replayed) / 65536, (phase + at) / 65536) << out.str();
        EXPECT_LE(replayed > at ? replayed - at : at - replayed, pc::kPitClocksPerSecond / 1000);
      }
    }
  }
}

TEST(ScriptRecorder, MovesByPixelAndPressesWherePressed) {
  std::ostringstream out;
  ScriptRecorder recorder(out);
  recorder.Move(0, 200, 50);  // pixel (100, 50)
  recorder.Move(0, 201, 50);  // the other unit of the same pixel: nothing
  recorder.Move(0, 900, -5);  // past the limits: the last pixel
  recorder.Button(0, pc::kLeftButton, true, 900, -5);
  recorder.Button(0, pc::kLeftButton, false, 900, -5);
  recorder.Button(Pit(2000), pc::kRightButton, true, 10, 10);
  recorder.Button(Pit(2000), pc::kRightButton, false, 10, 10);
  recorder.Key(Pit(2000), "Escape");
  EXPECT_EQ(out.str(),
            "move 100 50\n"
            "move 319 0\n"
            "press left\n"
            "release left\n"
            "wait 2\n"
            "move 5 10\n"
            "press right\n"
            "release right\n"
            "key Escape\n");
}

TEST(ScriptRecorder, HeaderReplaysTheSameMachine) {
  Options options;
  options.noMouse = true;
  EXPECT_EQ(ScriptRecorder::HeaderLine(2550910, options, "game.script"),
            "# tessaro --headless --clock 07:05:09.10 --no-mouse --script game.script");
  options.noMouse = false;
  options.noGraphics = true;
  EXPECT_EQ(ScriptRecorder::HeaderLine(0, options, "x"),
            "# tessaro --headless --clock 00:00:00.00 --no-graphics --script x");
}

// What the recorder writes at the top, the replay reads back: the clock,
// whatever the recording's name holds.
TEST(ScriptRecorder, HeaderNamesItsClockToTheReplay) {
  const std::string path = testing::TempDir() + "recorder_header_" + std::to_string(getpid());
  for (const std::string name :
       {"game.script", "my --clock 01:02:03.04 game.script", "two\nlines.script"}) {
    SCOPED_TRACE(name);
    {
      std::ofstream file(path, std::ios::binary);
      ScriptRecorder recorder(file);
      recorder.Header(ScriptRecorder::HeaderLine(2550910, Options(), name));
      recorder.Key(0, "1");
    }
    ScriptReader reader(path);
    EXPECT_EQ(reader.Header().clock_cs, 2550910u);
    EXPECT_FALSE(reader.Header().fault.has_value());
    EXPECT_EQ(reader.Next()->kind, ScriptCommand::Kind::kKey);
    EXPECT_FALSE(reader.Next().has_value());
  }
  std::remove(path.c_str());
}

// The game so far from its log: each button where the last move before it
// put the pointer, the keys by their script names, and a wait to the end.
TEST(ScriptRecorder, TheGameSoFarPlaysItsLogAgain) {
  player::InputLog log;
  player::HeldAction move;
  move.x_units = 200;
  move.y_units = 40;
  log.Add(Pit(10'000), move);
  player::HeldAction press;
  press.kind = player::HeldAction::Kind::kButton;
  press.buttonBit = pc::kLeftButton;
  press.down = true;
  log.Add(Pit(20'000), press);
  press.down = false;
  log.Add(Pit(30'000), press);
  player::HeldAction key;
  key.kind = player::HeldAction::Kind::kKey;
  key.scriptName = "esc";
  log.Add(Pit(40'000), key);
  EXPECT_EQ(ScriptOfGame(log, 0, Pit(100'000)),
            "wait 10\nmove 100 40\nwait 10\npress left\nwait 10\nrelease left\nwait 10\n"
            "key esc\nwait 60\n");
}

}  // namespace
}  // namespace host
