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

}  // namespace
}  // namespace host
