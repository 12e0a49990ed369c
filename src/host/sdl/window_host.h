// The window's side of the machine: at every poll it sleeps as the player
// (host/common/live_player.h) plans, until the moment passes or an SDL
// event comes, and turns the player's events into what the player
// understands: player keys (host/sdl/key_mapping.h), pointer moves in
// driver units, buttons and keystrokes. What the player shows, pictures
// and panels, goes to the window (host/sdl/sdl_window.h). The help and the
// statistics, and the closing notice, wait on SDL's events here.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "game/game_view.h"
#include "host/common/live_player.h"
#include "host/common/live_run.h"
#include "host/common/options.h"
#include "host/common/script_recorder.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/sdl_window.h"
#include "pc/machine.h"

namespace host {

// The whole run in a window (host/common/live_run.h); returns the exit
// status. With no display to open a window on, the program runs as on a PC
// without the graphics mode and ends with its message on standard output.
int RunWindow(const Options& options);

class WindowHost : public pc::Host {
 public:
  WindowHost(Window& window, ScriptRecorder* recorder, bool trace);

  // The run of games the window shows: Attach, Reattach, Start and the
  // rest of the player's own calls.
  LivePlayer& Player() { return player_; }

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  // The program has ended on its text screen: it stays in the window until
  // the player presses a key or a button or closes the window; N and R (F2,
  // F3) ask for another game.
  AfterRun WaitForDismissal(pc::Machine& machine);

 private:
  // Sleeps until an event comes or the moment passes.
  void WaitUntil(std::optional<std::chrono::nanoseconds> wakeAt) const;
  void Handle(pc::Machine& machine, const SDL_Event& event);
  void HandleKeyDown(pc::Machine& machine, const SDL_KeyboardEvent& key);
  void HandleText(pc::Machine& machine, const SDL_TextInputEvent& text);
  void MovePointer(int windowX, int windowY);
  // The help panel, or the statistics, until a key or a button.
  void ShowPanel(pc::Machine& machine, LivePlayer::Panel panel);

  Window& window_;
  // The events that wake the window when a worker has news; registered
  // before the workers, which send them from their threads.
  Uint32 parReadyEvent_ = 0;
  Uint32 historyReadyEvent_ = 0;
  Uint32 statisticsReadyEvent_ = 0;
  LivePlayer player_;
  bool cursorHidden_ = false;
  // A key the window took types a character too: the text that follows is
  // not the game's.
  bool swallowText_ = false;
};

}  // namespace host
