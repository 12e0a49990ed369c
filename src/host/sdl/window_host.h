// The window's side of the machine: at every poll it moves the emulated
// clock on as host/common/real_time.h says (in step with the real one, and
// replayable), sleeps as host/common/poll_policy.h says,
// hands the player's events to the machine (and to a recording) and shows
// the frames the policy lets through.
//
// Around the game it offers the player's own keys (player/player_keys.h):
// help, a new or the same board, keyboard play, hints, the plain picture,
// colour marks and full screen, undo and redo; the status strip under the
// picture; the par from a worker thread; the result of each finished game
// kept; and the game in play kept after each click, to continue it in a
// later run. An undo, a redo or a game continued is the same game played
// again on a fresh machine, fed by the session on virtual time, showing
// nothing until it is there. It reads
// the game only through its view and writes nothing of it: what it gives
// the game goes in as keys, pointer moves and buttons, as a player's would.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_view.h"
#include "host/common/history_worker.h"
#include "host/common/kept_game_file.h"
#include "host/common/latency_trace.h"
#include "host/common/par_worker.h"
#include "host/common/pictures_folder.h"
#include "host/common/player_input.h"
#include "host/common/poll_policy.h"
#include "host/common/results_file.h"
#include "host/common/script_player.h"
#include "host/common/script_recorder.h"
#include "host/common/session_services.h"
#include "host/common/statistics_worker.h"
#include "host/common/window_times.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/sdl_window.h"
#include "pc/machine.h"
#include "player/canvas.h"
#include "player/held_input.h"
#include "player/panels.h"
#include "player/replay_link.h"
#include "player/session.h"

namespace host {

// Thrown from a poll when the player closes the window: the run ends there.
struct WindowClosed {};

// Thrown from a poll when the player asks for another game: the run ends
// there and the window starts the PC again.
struct PlayAgain {
  bool sameBoard = false;
  // D at the mode prompt: the daily board of this date.
  std::optional<player::Date> daily;
};

// Thrown from a poll when the player asks for an undo or a redo: the window
// starts the PC again, on the same board, and plays the game to the moment
// wanted (WindowHost::Reattach).
struct Rebuild {};

// Thrown from a poll when the player takes the game kept from the last run
// (C at the start): the window starts the PC again at that game's clock and
// plays it to where it was (WindowHost::BeginContinue).
struct ContinueKept {};

// What the player chose at the closing notice.
enum class AfterRun { kClose, kNewBoard, kSameBoard, kUndo };

class WindowHost : public pc::Host {
 public:
  WindowHost(Window& window, ScriptRecorder* recorder, bool trace);

  // A new game on a new machine: the game's view, the clock it started at,
  // and the results kept (none with --no-results). `replay` feeds the
  // game's input from a script while it lasts. After F2, F3, N or R the
  // window answers the new game's mode prompt with the key that answered
  // the last one; after Shift+F2 or Shift+F3 the player does.
  void Attach(const game::Game& game, uint32_t clock_cs, ResultsFile* results,
              ScriptPlayer* replay);

  // The same game on a fresh machine after an undo or a redo: the session
  // plays its log to the moment wanted on virtual time, showing nothing,
  // and the window shows the game from there.
  void Reattach(const game::Game& game);

  // The moment the emulated clock counts from.
  void Start();

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  // The program has ended on its text screen: it stays in the window until
  // the player presses a key or a button or closes the window; N and R (F2,
  // F3) ask for another game.
  AfterRun WaitForDismissal(pc::Machine& machine);

  // Keeps the result of the game if it has ended and is not kept yet.
  void KeepResult();
  // Keeps a game that the player leaves for another while it is being
  // played, as left.
  void KeepLeftGame();
  // The display has gone: the recording gets the time up to now, and the
  // game, dealt and not ended, is kept as it stood, as a game left there.
  void KeepAtLostDisplay(const pc::Machine& machine);

  // The game attached is on the daily board of `date` (player/session.h);
  // `asked` when D asked for it just now, which the strip then says.
  void SetDaily(std::optional<player::Date> date, bool asked);
  // The machine a game is played on, for the GIF of the game so far.
  void SetMachineOptions(const pc::MachineOptions& options) { machineOptions_ = options; }
  // Resume: the file the game in play is kept in (none: --no-resume, or a
  // replay), the game it holds offered as the run starts, a note for the
  // strip of the next game (why a kept game was refused), and the game the
  // player took, to begin on the next machine at its clock.
  void KeepGamesIn(const KeptGameFile* file) { keptFile_ = file; }
  void Offer(player::KeptGame game) { session_.Offer(std::move(game)); }
  void NoteForNextGame(std::string note) { nextNote_ = std::move(note); }
  std::optional<player::KeptGame> TakeOffer() { return session_.TakeOffer(); }
  void BeginContinue(const player::KeptGame& game);

  void SetPlain(bool plain);
  // The recording holds the first game only.
  void StopRecording() { recorder_ = nullptr; }
  bool Recording() const { return recorder_ != nullptr; }
  void SetMarks(bool marks) { session_.SetMarks(marks); }

 private:
  using SteadyClock = std::chrono::steady_clock;

  std::chrono::nanoseconds SinceStart() const;
  FramePacing Pacing(const pc::Machine& machine) const;
  // Sleeps until an event comes or the moment passes.
  void WaitUntil(std::optional<std::chrono::nanoseconds> wakeAt) const;

  void Present(pc::Machine& machine);
  // Gives the game's mode prompt the key that answered the last one, once
  // the game waits for it.
  void AnswerModePrompt(pc::Machine& machine, pc::PollKind kind, bool idle);
  void AwaitAnswer(const pc::Machine& machine);
  void Handle(pc::Machine& machine, const SDL_Event& event);
  void HandleKeyDown(pc::Machine& machine, const SDL_KeyboardEvent& key);
  void HandleKeyUp(pc::Machine& machine, const SDL_KeyboardEvent& key);
  void HandleText(pc::Machine& machine, const SDL_TextInputEvent& text);
  // Acts on a player's key (`sym` the key-down's key, SDLK_UNKNOWN for a
  // typed character); false when it goes to the game after all.
  bool Act(pc::Machine& machine, player::PlayerKey key, bool repeat, SDL_Keycode sym);
  void MovePointer(int windowX, int windowY);
  // The hint asked with H moves the pointer and marks the cell when it
  // comes, for the position the game then waits in (PlayerInput).
  void ServeHint(pc::Machine& machine);
  // The help panel, or the statistics, until a key or a button; the game's
  // clock stands still.
  enum class Panel { kHelp, kStatistics };
  void ShowPanel(pc::Machine& machine, Panel panel);
  void DrawStatistics(player::Canvas& panel) const;
  void WatchTheGame(pc::Machine& machine);
  // The game kept after each counted click, at the first idle poll after
  // it, and forgotten once its result is kept.
  void KeepTheGame(pc::PollKind kind, bool idle);
  void ForgetTheGameIfOver();
  // At a poll of a machine the session is playing the game on again: true
  // while it does; the window then neither shows nor hands over anything.
  bool Rebuilding(pc::Machine& machine, pc::PollKind kind, bool idle);
  // The player asks for another game: the moment noted for the trace.
  void PlayNext(uint32_t queued_ms);
  // The board's replay link, its clicks so far, to the clipboard.
  void CopyLink();
  // A daily game's share text to the clipboard.
  void CopyShareText();
  // F12 and Shift+F12: the picture as the headless shot takes it, and the
  // game so far as --gif writes it, in the pictures folder; the strip says
  // where.
  void SavePicture(const pc::Machine& machine);
  void SaveGif(const pc::Machine& machine);
  void Saved(PictureKind kind, const SavedPicture& saved);
  // The strip has news: drawn afresh, in a frame of its own if need be.
  void StripNews();
  // A new machine, for a new game or the same one played again: nothing the
  // window held of the last one's input or screen is left.
  void ForgetTheLastMachine();
  // The strip drawn afresh for the game as it is now.
  const player::Canvas* Strip(const pc::Machine& machine);
  void SetIconOnce(const pc::Machine& machine);
  void ToggleFullScreen();

  Window& window_;
  ScriptRecorder* recorder_;
  // A replay fed this game: its input is not in the game's script.
  bool replayed_ = false;
  pc::MachineOptions machineOptions_;
  LatencyTrace trace_;
  WindowTimes times_;
  uint64_t shownGeneration_ = ~uint64_t{0};
  bool repaint_ = true;
  // A press has come and no frame has shown anything drawn since: until one
  // has, frames are shown unpaced.
  bool answerPending_ = false;
  uint64_t answerAfter_ = 0;
  pc::Frame frame_;
  pc::Frame marked_;
  // What the window shows, to tell what a new frame changes.
  pc::Frame shownFrame_;
  std::array<uint8_t, 16> shownPalette_{};
  bool cursorHidden_ = false;
  // What the player did, on its way to the machine.
  PlayerInput input_;

  // The game and what the window keeps beside it.
  const game::Game* game_ = nullptr;
  // The results kept (none with --no-results), read for the statistics.
  ResultsFile* results_ = nullptr;
  ScriptPlayer* replay_ = nullptr;
  const KeptGameFile* keptFile_ = nullptr;
  bool keptGameForgotten_ = false;
  bool keepFailureTold_ = false;
  std::string nextNote_;
  // The event that wakes the window when the par is known; registered
  // before the worker, which sends it from its thread.
  Uint32 parReadyEvent_ = 0;
  ParWorker par_;
  // The event that wakes the window when the board's history is read.
  Uint32 historyReadyEvent_ = 0;
  HistoryWorker history_;
  WorkerPar workerPar_;
  FileResults fileResults_;
  // The run of games: keys, restarts, help, hints, results, the status.
  player::Session session_;
  // The event that wakes the statistics panel when the results are read.
  Uint32 statisticsReadyEvent_ = 0;
  StatisticsWorker statistics_;
  bool statisticsShown_ = false;
  bool iconSet_ = false;
  // The trace waits for the new game's first frame.
  bool newGameTraced_ = true;
  // When SDL stamped the key-down being handled.
  uint32_t keyTimestamp_ms_ = 0;
  // A key the window took types a character too: the text that follows is
  // not the game's.
  bool swallowText_ = false;
  player::Canvas strip_{player::kStripWidth_px, player::kStripHeight_px};
  player::StatusLine stripLine_;
  bool stripDrawn_ = false;
  // A change of the strip waits for the frame that answers a press.
  bool stripDeferred_ = false;
  // Only the strip has news: a frame is due, the picture unchanged.
  bool stripRefresh_ = false;
};

}  // namespace host
