// A run of games played live, in the window: the files it writes and keeps
// beside its games (host/common/run_files.h), the board of each game, a
// machine for each, and what follows each one: another board, the same one
// again, an undo or a redo played again on a new machine, or a kept game
// continued. The window (host/sdl/window_host.h) opens itself and lends
// the run its host and its player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/common/kept_game_file.h"
#include "host/common/live_player.h"
#include "host/common/options.h"
#include "host/common/results_file.h"
#include "host/common/run_files.h"
#include "host/common/script.h"
#include "pc/machine.h"

namespace host {

// Thrown from a poll when the player closes the window: the run ends there.
struct WindowClosed {};

// What the run needs of the window its games are shown in.
class LiveWindow {
 public:
  virtual ~LiveWindow() = default;
  // The machine's host in the window, and the player it holds.
  virtual pc::Host& MachineHost() = 0;
  virtual LivePlayer& Player() = 0;
  // The program has ended on its text screen: what the player asks for
  // next.
  virtual AfterRun WaitForDismissal(pc::Machine& machine) = 0;
  // The window goes away, before the run's end is said on the terminal.
  virtual void Close() = 0;
};

class LiveRun {
 public:
  explicit LiveRun(const Options& options) : options_(options) {}

  // Checks what the run is to write and read, and starts its recording;
  // false, with the reason said, when it cannot start.
  bool Prepare();
  // The clock of the first board: --clock, the replay's, or the local time.
  uint32_t Clock() const { return clock_cs_; }
  ScriptRecorder* Recorder() { return recording_.Recorder(); }

  // No window could be opened: the program meets a PC that cannot show its
  // graphics mode, as it would have on a machine without the right
  // adapter, and ends with its own message. The exit status.
  int WithoutDisplay(const std::string& reason, bool displayThere);
  // The games in the window, until the player closes it or a game ends on
  // a fault; the exit status.
  int Play(LiveWindow& window);
  // The display went away, or the window with it (`what` says which, as
  // "the display :0 went away (...)"): the game in play and what was
  // recorded are kept as they stood; the exit status.
  int EndAtLostDisplay(const std::string& what);

 private:
  const Options& options_;
  Recording recording_;
  // A replay's every line is read before anything starts.
  std::unique_ptr<ScriptReader> replayScript_;
  uint32_t clock_cs_ = 0;
  // The run's, not a game's: they outlive the window's player, which keeps
  // a quit held at the closing notice as it goes, and forgets the game kept
  // to continue with it.
  std::optional<ResultsFile> results_;
  std::optional<KeptGameFile> keptGame_;
  LiveWindow* window_ = nullptr;
  // The machine of the game in play, for the ending of a lost display.
  const pc::Machine* inPlay_ = nullptr;
};

}  // namespace host
