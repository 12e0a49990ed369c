// A player's run of games live, on the real clock, with the native host's
// services: the window's player without the window. At every poll it moves
// the emulated clock on as host/common/real_time.h says (in step with the
// real one, and replayable), plans the sleep as host/common/poll_policy.h
// says, hands the machine what the player did (host/common/player_input.h,
// and to a recording) and shows the frames the policy lets through on the
// front end's screen.
//
// Around the game it offers the player's own keys (player/player_keys.h):
// help, a new or the same board, keyboard play, hints, the plain picture,
// colour marks and full screen, undo and redo; the status strip under the
// picture; the par from a worker thread; the result of each finished game
// kept; and the game in play kept after each click, to continue it in a
// later run. An undo, a redo or a game continued is the same game played
// again on a fresh machine, fed by the session on virtual time, showing
// nothing until it is there. It reads the game only through its view and
// writes nothing of it: what it gives the game goes in as keys, pointer
// moves and buttons, as a player's would.
//
// The front end owns the events and the waiting: it calls BeginPoll, sleeps
// as the plan says, MoveTime, hands over its events (Act for the player's
// keys, Input() for the rest) when told to, then Deliver, AfterDelivery,
// shows the panel due, and EndPoll.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/common/history_worker.h"
#include "host/common/kept_game_file.h"
#include "host/common/latency_trace.h"
#include "host/common/par_worker.h"
#include "host/common/picture_geometry.h"
#include "host/common/pictures_folder.h"
#include "host/common/player_input.h"
#include "host/common/poll_policy.h"
#include "host/common/results_file.h"
#include "host/common/script_player.h"
#include "host/common/script_recorder.h"
#include "host/common/session_services.h"
#include "host/common/statistics_worker.h"
#include "host/common/window_times.h"
#include "pc/machine.h"
#include "player/canvas.h"
#include "player/key_dispatch.h"
#include "player/panels.h"
#include "player/session.h"

namespace host {

// Thrown from a poll when the player asks for another game: the run ends
// there and the front end starts the PC again.
struct PlayAgain {
  bool sameBoard = false;
  // D at the mode prompt: the daily board of this date.
  std::optional<player::Date> daily;
};

// Thrown from a poll when the player asks for an undo or a redo: the front
// end starts the PC again, on the same board, and plays the game to the
// moment wanted (LivePlayer::Reattach).
struct Rebuild {};

// Thrown from a poll when the player takes the game kept from the last run
// (C at the start): the front end starts the PC again at that game's clock
// and plays it to where it was (LivePlayer::BeginContinue).
struct ContinueKept {};

// What the player chose at the closing notice.
enum class AfterRun { kClose, kNewBoard, kSameBoard, kUndo };

// Where the player's pictures and panels go: the window.
class PlayerScreen {
 public:
  virtual ~PlayerScreen() = default;
  // Shows `frame`, which differs from the frame shown before only in the
  // `changed` rectangles, with the strip under it when one is given.
  virtual void Present(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                       const player::Canvas* strip) = 0;
  // Whether the picture leaves room for the strip.
  virtual void ShowStrip(bool shown) = 0;
  virtual int StripHeight() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetIcon(const player::CoinPicture& coin,
                       const std::array<uint32_t, 16>& palette) = 0;
  virtual void ToggleFullScreen() = 0;
  // One refresh of the display.
  virtual std::chrono::nanoseconds FrameInterval() const = 0;
  // The text to the clipboard; false when it would not take it.
  virtual bool CopyText(const std::string& text) = 0;
};

// What the front end lends the player. Each waker wakes the front end from
// its sleep, from a worker's thread: the par known, the board's history
// read, the results read for the statistics. gifOfGame plays the game so
// far again, headless, as GIF (headless/headless_host.h's GifOfGameSoFar);
// it throws ScriptError when the log makes no script.
struct PlayerServices {
  std::function<void()> parKnown;
  std::function<void()> historyRead;
  std::function<void()> statisticsRead;
  std::function<std::string(const player::InputLog& log, uint32_t clock_cs, uint64_t until_pit,
                            const pc::MachineOptions& machineOptions)>
      gifOfGame;
};

class LivePlayer {
 public:
  enum class Panel { kHelp, kStatistics };

  LivePlayer(PlayerScreen& screen, ScriptRecorder* recorder, bool trace, PlayerServices services);
  // The window gone: a quit still held at its closing notice is kept.
  ~LivePlayer();
  LivePlayer(const LivePlayer&) = delete;
  LivePlayer& operator=(const LivePlayer&) = delete;

  // A new game on a new machine: the game's view, the clock it started at,
  // and the results kept (none with --no-results). `replay` feeds the
  // game's input from a script while it lasts. After F2, F3, N or R the
  // new game's mode prompt is answered with the key that answered the last
  // one; after Shift+F2 or Shift+F3 the player does.
  void Attach(const game::Game& game, uint32_t clock_cs, ResultsFile* results,
              ScriptPlayer* replay);
  // The same game on a fresh machine after an undo or a redo: the session
  // plays its log to the moment wanted on virtual time, showing nothing,
  // and the game is shown from there.
  void Reattach(const game::Game& game);
  // The moment the emulated clock counts from.
  void Start();

  // A poll, in the order the front end calls these (see above). BeginPoll
  // gives none while the machine plays the game again: the rest of the
  // poll is skipped then.
  std::optional<PollPlan> BeginPoll(pc::Machine& machine, pc::PollKind kind, bool idle);
  // True when the player's events are to be handled now.
  bool MoveTime(pc::Machine& machine, pc::PollKind kind, bool idle, bool eventsWaiting);
  void Deliver(pc::Machine& machine) { input_.Deliver(machine, facts_, session_, recorder_); }
  void AfterDelivery(pc::Machine& machine);
  std::optional<Panel> PanelDue() const;
  void EndPoll(pc::Machine& machine, pc::PollKind kind, bool idle);

  // A player's key while the game runs (`holdingKey` the key whose key-up
  // lets a click go, PlayerInput::kNoKey for a typed character; `queued_ms`
  // how long its event waited): false when it goes to the game after all.
  // Throws PlayAgain, Rebuild or ContinueKept when it asks for another
  // machine.
  bool Act(pc::Machine& machine, player::PlayerKey key, bool repeat, int32_t holdingKey,
           uint32_t queued_ms);
  // A press of the player's for the game (`what` for the trace): its answer
  // on the screen is awaited.
  void Pressed(const pc::Machine& machine, const char* what, uint32_t queued_ms);
  // A key or button press of the player's: a note stays until then, and a
  // click leaves the game kept from the last run.
  void PlayerPresses(bool click);
  bool Replaying() const { return replay_ != nullptr && !replay_->Ended(); }
  PlayerInput& Input() { return input_; }

  // The closing notice, shown until the front end has the player's answer;
  // a key there gives one, or none while the notice stays.
  void ShowNotice(pc::Machine& machine);
  struct NoticeReply {
    std::optional<AfterRun> after;
    bool present = false;  // the notice is to be shown again
  };
  // `modifier`: Shift, Ctrl or Alt alone.
  NoticeReply NoticeKey(pc::Machine& machine, player::PlayerKey key, bool repeat, bool modifier,
                        uint32_t queued_ms);

  // The help or the statistics: opened (the game's clock stands still and
  // the buttons go up), drawn on the screen as often as the front end
  // needs, and closed.
  void OpenPanel(Panel panel);
  void PresentPanel(const pc::Machine& machine, Panel panel);
  // A key while the panel is up: false when it closes the panel.
  bool PanelKey(const pc::Machine& machine, Panel shown, player::PlayerKey key, bool repeat,
                bool modifier);
  void ClosePanel();

  void Present(pc::Machine& machine);
  void Repaint() { repaint_ = true; }
  // The strip is drawn afresh with the next frame; with news, in a frame of
  // its own if need be.
  void StripChanged() { stripDrawn_ = false; }
  void StripNews();
  // A worker's wake: the par known, the history read.
  void ParNews();
  std::chrono::nanoseconds SinceStart() const;

  // Keeps the result of the game if it has ended and is not kept yet.
  void KeepResult();
  // Keeps a game that the player leaves for another while it is being
  // played, as left.
  void KeepLeftGame();
  // The display has gone: the recording gets the time up to now, and the
  // game, dealt and not ended, is kept as it stood, as a game left there.
  void KeepAtLostDisplay(const pc::Machine& machine);
  // The game quit is left for good (another game, the window gone): its
  // quit, held while U could take the Escape back, is kept, and the game
  // kept to continue goes.
  void KeepTheQuit();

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

  FramePacing Pacing(const pc::Machine& machine) const;
  // Gives the game's mode prompt the key that answered the last one, once
  // the game waits for it.
  void AnswerModePrompt(pc::Machine& machine, pc::PollKind kind, bool idle);
  void AwaitAnswer(const pc::Machine& machine);
  // A player's key through the dispatch, and the window's part of what it
  // means done; another machine asked for is left to the caller.
  player::KeyEffect Carry(pc::Machine& machine, const player::KeyEvent& event, int32_t holdingKey);
  void ServeHint(pc::Machine& machine);
  void DrawStatistics(player::Canvas& panel) const;
  void WatchTheGame(pc::Machine& machine);
  // The game kept after each counted click, at the first idle poll after
  // it, and forgotten once its result is kept.
  void KeepTheGame(pc::PollKind kind, bool idle);
  void ForgetTheGameIfOver();
  // At a poll of a machine the session is playing the game on again: true
  // while it does; nothing is then shown or handed over.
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
  // A new machine, for a new game or the same one played again: nothing
  // held of the last one's input or screen is left.
  void ForgetTheLastMachine();
  // The strip drawn afresh for the game as it is now.
  const player::Canvas* Strip(const pc::Machine& machine);
  void SetIconOnce(const pc::Machine& machine);
  void ToggleFullScreen();

  PlayerScreen& screen_;
  PlayerServices services_;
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
  // What the screen shows, to tell what a new frame changes.
  pc::Frame shownFrame_;
  std::array<uint8_t, 16> shownPalette_{};
  // What the player did, on its way to the machine.
  PlayerInput input_;
  // The poll between BeginPoll and MoveTime: what the game hears now, and
  // where a replay holds the time.
  player::PollFacts facts_;
  std::optional<uint64_t> hold_;
  bool replayingPoll_ = false;

  // The game and what is kept beside it.
  const game::Game* game_ = nullptr;
  // The results kept (none with --no-results), read for the statistics.
  ResultsFile* results_ = nullptr;
  ScriptPlayer* replay_ = nullptr;
  const KeptGameFile* keptFile_ = nullptr;
  bool keptGameForgotten_ = false;
  bool keepFailureTold_ = false;
  std::string nextNote_;
  ParWorker par_;
  HistoryWorker history_;
  WorkerPar workerPar_;
  FileResults fileResults_;
  // The run of games: keys, restarts, help, hints, results, the status.
  player::Session session_;
  player::KeyDispatch keys_;
  StatisticsWorker statistics_;
  SteadyClock::time_point panelOpenedAt_{};
  bool statisticsShown_ = false;
  bool iconSet_ = false;
  // The trace waits for the new game's first frame.
  bool newGameTraced_ = true;
  player::Canvas strip_;
  player::StatusLine stripLine_;
  bool stripDrawn_ = false;
  // A change of the strip waits for the frame that answers a press.
  bool stripDeferred_ = false;
  // Only the strip has news: a frame is due, the picture unchanged.
  bool stripRefresh_ = false;
};

}  // namespace host
