// With TESSARO_TRACE_LATENCY set, standard error gets one line for the first
// frame, one for every key or button press (the time from handling its event
// to the present of the first frame after it, and the real time of that
// present, to set beside the moment the press was sent), and one for every
// click's busy spell (from the press to the program's next idle poll, in time
// and ticks), and one when the par of a dealt board is known (the time from
// the deal, the solver working on a thread of its own meanwhile), and one
// for every new game the player asks for (the time from handling the key to
// the present of the new game's first frame: its board, or its mode prompt
// when the player answers it). Tests wait on a few more: every frame shown
// with the machine idle on it (nothing left for the game to draw), every new
// text of the status strip, each step of the pointer by an arrow key, the
// end of a replay's script, the closing notice waiting for its key, and
// each undo or redo with the time it took to play the game again.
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
  // A press whose event waited `queued_ms` in the host's queue has been
  // handed to the machine while the screen was at `generation`.
  void InputHandled(const char* what, uint32_t queued_ms, uint64_t generation);
  void ClickDelivered(uint32_t tickCount);
  void Presented(uint64_t generation);
  // A poll of the machine whose screen is at `generation`; `nothingHeld`
  // when nothing the player did is held back from the game.
  void Polled(uint32_t tickCount, uint64_t generation, bool idle, bool nothingHeld);
  void Dealt();
  void ParKnown(int par);
  // A hint shown: its cell, and the H presses it answers.
  void HintShown(int column, int row, int presses);
  // The player asks for another game with a key that waited `queued_ms`
  // in the host's queue.
  void NewGameAsked(uint32_t queued_ms);
  // The new game's first frame, of the board of `clock`, showing `what`.
  void NewGameShown(const std::string& clock, const char* what);
  // A frame has been shown with the status strip saying this.
  void StripShown(const std::string& first, const std::string& second);
  // An arrow key steps the pointer to this cell.
  void PointerStepped(int column, int row);
  // A replay's script has been fed to the machine, to its end or not yet.
  void ReplayFed(bool ended);
  // The game is over and the window waits on its closing notice.
  void NoticeShown();
  // F12 or Shift+F12 saved a picture there.
  void PictureSaved(const std::string& path);
  // An undo or a redo asked.
  void RebuildAsked();
  // The game played again to `clicks` clicks on the fresh machine.
  void Rebuilt(int clicks);

 private:
  using SteadyClock = std::chrono::steady_clock;

  // Tells the frame shown still when the machine is idle on it and a still
  // frame is awaited: after the first frame, the answer to a press, a click
  // played out, a hint, an arrow's step, a new game, a new strip text or the
  // end of a replay.
  void TellStill();
  void StillAfterNextPoll();

  bool enabled_;
  SteadyClock::time_point rebuildAt_{};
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
  // The still frame: whether the last poll was idle with nothing held, its
  // screen, the screen shown, and whether a still frame is awaited.
  bool idle_ = false;
  uint64_t idleGeneration_ = 0;
  uint64_t shownGeneration_ = 0;
  bool stillAwaited_ = false;
  std::string strip_;
  bool replayEnded_ = false;
};

}  // namespace host
