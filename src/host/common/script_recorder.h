// What the player does in the window, written as a script that the headless
// mode replays to the same end.
//
// Every input is stamped with the emulated time at which the machine got it.
// Before each command the recorder writes a wait for the time passed since
// the previous one, rounded to whole milliseconds so that the waits always
// add up to the rounded emulated time: rounding never accumulates, however
// long the game. The replay, started at the same clock, then sees every
// input at the same moment of the game, within a millisecond, and between
// the same two ticks of the timer: a press that came just after the tick
// that ended a flip is never replayed just before it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "host/common/options.h"
#include "player/input_log.h"

namespace host {

class ScriptRecorder {
 public:
  explicit ScriptRecorder(std::ostream& out) : out_(out) {}

  // The comment that opens the script: the command line that replays it.
  static std::string HeaderLine(uint32_t clock_cs, const Options& options, const std::string& path);
  void Header(const std::string& line);
  // The clock the machine started at, which places its timer's ticks: an
  // input is written at a time in the same tick as when the machine got it.
  void StartClock(uint32_t clock_cs);

  // The times are the machine's elapsed timer clocks; positions in driver
  // units. A move is written only when it changes the screen pixel.
  void Move(uint64_t elapsed_pit, int x_units, int y_units);
  // A press is always preceded by the move to where it happened, so that a
  // script cut at any press still clicks in the right place.
  void Button(uint64_t elapsed_pit, uint16_t buttonBit, bool down, int x_units, int y_units);
  void Key(uint64_t elapsed_pit, const std::string& scriptName);
  // The time up to the moment the recording stops, so that the replay
  // plays on to it: a run cut short (the display gone) ends there.
  void WaitUntil(uint64_t elapsed_pit);

 private:
  void Line(uint64_t elapsed_pit, const std::string& command);
  void Wait(uint64_t elapsed_pit);

  std::ostream& out_;
  uint64_t written_ms_ = 0;
  // Timer clocks into its tick at the machine's start.
  uint64_t startPhase_pit_ = 0;
  std::optional<std::pair<int, int>> lastPixel_;
  bool lastLineWasMove_ = false;
};

// The game in play, from its input as the machine got it, as a script that
// plays it again from the clock it began at to `until_pit`: the game so far,
// whatever undos cut from it.
std::string ScriptOfGame(const player::InputLog& log, uint32_t clock_cs, uint64_t until_pit);

}  // namespace host
