// With TESSARO_TRACE_LATENCY set, standard error gets one line for the first
// frame, one for every key or button press (the time from handling its event
// to the present of the first frame after it, and the real time of that
// present, to set beside the moment the press was sent), and one for every
// click's busy spell (from the press to the program's next idle poll, in time
// and ticks), and one when the par of a dealt board is known (the time from
// the deal, the solver working on a thread of its own meanwhile), and one
// for every new game the player asks for (the time from handling the key to
// the present of the new game's first frame: its board, or its mode prompt
// when the player answers it).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace host {

class LatencyTrace {
 public:
  explicit LatencyTrace(bool enabled) : enabled_(enabled) {}

  // The machine starts.
  void Started();
  // A press whose event SDL stamped at `eventTimestamp_ms` has been handed
  // to the machine while the screen was at `generation`.
  void InputHandled(const char* what, uint32_t eventTimestamp_ms, uint64_t generation);
  void ClickDelivered(uint32_t tickCount);
  void Presented(uint64_t generation);
  void IdlePoll(uint32_t tickCount);
  void Dealt();
  void ParKnown(int par);
  // A hint shown: its cell, and the H presses it answers.
  void HintShown(int column, int row, int presses);
  // The player asks for another game with a key SDL stamped at
  // `eventTimestamp_ms`.
  void NewGameAsked(uint32_t eventTimestamp_ms);
  // The new game's first frame, of the board of `clock`, showing `what`.
  void NewGameShown(const std::string& clock, const char* what);

 private:
  using SteadyClock = std::chrono::steady_clock;

  bool enabled_;
  SteadyClock::time_point start_{};
  bool firstShown_ = false;
  bool pending_ = false;
  const char* what_ = "";
  SteadyClock::time_point handled_{};
  uint32_t queued_ms_ = 0;
  uint64_t generation_ = 0;
  bool busy_ = false;
  SteadyClock::time_point clickAt_{};
  uint32_t clickTicks_ = 0;
  SteadyClock::time_point dealtAt_{};
  SteadyClock::time_point newGameAt_{};
  uint32_t newGameQueued_ms_ = 0;
};

}  // namespace host
