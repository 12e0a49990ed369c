#include "host/common/script_recorder.h"

#include <algorithm>
#include <sstream>

#include "host/common/printable.h"
#include "host/common/screen_geometry.h"
#include "pc/bios_clock.h"
#include "pc/clock_text.h"
#include "pc/mouse_driver.h"

namespace host {

namespace {

std::pair<int, int> Pixel(int x_units, int y_units) {
  return PixelOfDriverPoint({x_units, y_units});
}

std::string ButtonName(uint16_t buttonBit) {
  switch (buttonBit) {
    case pc::kRightButton:
      return "right";
    case pc::kMiddleButton:
      return "middle";
    default:
      return "left";
  }
}

}  // namespace

std::string ScriptRecorder::HeaderLine(uint32_t clock_cs, const Options& options,
                                       const std::string& path) {
  std::string line = "# tessaro --headless --clock " + pc::FormatClockText(clock_cs);
  if (options.noMouse) line += " --no-mouse";
  if (options.noGraphics) line += " --no-graphics";
  // A line end in the name would end the comment, and the rest of the name
  // would be read as a command.
  return line + " --script " + Printable(path);
}

void ScriptRecorder::Header(const std::string& line) { out_ << line << '\n' << std::flush; }

void ScriptRecorder::StartClock(uint32_t clock_cs) {
  const uint64_t sinceMidnight =
      uint64_t{clock_cs % pc::kCentisecondsPerDay} * pc::kPitClocksPerSecond / 100;
  startPhase_pit_ = sinceMidnight % pc::kPitClocksPerTick;
}

void ScriptRecorder::Wait(uint64_t elapsed_pit) {
  // The replay's waits of whole milliseconds add up to this many timer
  // clocks (script_steps.h), counted from the machine's start.
  const auto replayed = [](uint64_t ms) { return ms * pc::kPitClocksPerSecond / 1000; };
  const auto tick = [this](uint64_t pit) {
    return (startPhase_pit_ + pit) / pc::kPitClocksPerTick;
  };
  // The nearest millisecond, or the one beside it where a tick falls
  // between: a tick is 55 ms, so one of the two lies in the input's own.
  uint64_t now_ms = (elapsed_pit * 1000 + pc::kPitClocksPerSecond / 2) / pc::kPitClocksPerSecond;
  if (tick(replayed(now_ms)) != tick(elapsed_pit)) {
    now_ms = replayed(now_ms) < elapsed_pit ? now_ms + 1 : now_ms - 1;
  }
  if (now_ms > written_ms_) {
    out_ << "wait " << (now_ms - written_ms_) << '\n';
    written_ms_ = now_ms;
  }
}

void ScriptRecorder::Line(uint64_t elapsed_pit, const std::string& command) {
  Wait(elapsed_pit);
  // Flushed line by line: a run that ends abruptly keeps all it recorded.
  out_ << command << '\n' << std::flush;
}

void ScriptRecorder::WaitUntil(uint64_t elapsed_pit) {
  Wait(elapsed_pit);
  out_ << std::flush;
}

void ScriptRecorder::Move(uint64_t elapsed_pit, int x_units, int y_units) {
  const auto pixel = Pixel(x_units, y_units);
  if (lastPixel_ == pixel) return;
  lastPixel_ = pixel;
  Line(elapsed_pit, "move " + std::to_string(pixel.first) + " " + std::to_string(pixel.second));
  lastLineWasMove_ = true;
}

void ScriptRecorder::Button(uint64_t elapsed_pit, uint16_t buttonBit, bool down, int x_units,
                            int y_units) {
  if (down) {
    if (!lastLineWasMove_ || lastPixel_ != Pixel(x_units, y_units)) {
      lastPixel_.reset();
      Move(elapsed_pit, x_units, y_units);
    }
  }
  Line(elapsed_pit, (down ? "press " : "release ") + ButtonName(buttonBit));
  lastLineWasMove_ = false;
}

void ScriptRecorder::Key(uint64_t elapsed_pit, const std::string& scriptName) {
  Line(elapsed_pit, "key " + scriptName);
  lastLineWasMove_ = false;
}

std::string ScriptOfGame(const player::InputLog& log, uint32_t clock_cs, uint64_t until_pit) {
  std::ostringstream script;
  ScriptRecorder recorder(script);
  recorder.StartClock(clock_cs);
  // A button goes where the last move put the pointer.
  int x_units = 0;
  int y_units = 0;
  for (const player::LoggedInput& input : log.Entries()) {
    const player::HeldAction& action = input.action;
    switch (action.kind) {
      case player::HeldAction::Kind::kKey:
        recorder.Key(input.elapsed_pit, action.scriptName);
        break;
      case player::HeldAction::Kind::kMove:
        x_units = action.x_units;
        y_units = action.y_units;
        recorder.Move(input.elapsed_pit, x_units, y_units);
        break;
      case player::HeldAction::Kind::kButton:
        recorder.Button(input.elapsed_pit, action.buttonBit, action.down, x_units, y_units);
        break;
    }
  }
  recorder.WaitUntil(until_pit);
  return script.str();
}

}  // namespace host
