#include "host/common/live_run.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>

#include "game/game.h"
#include "host/common/exit_status.h"
#include "host/common/host_error.h"
#include "host/common/kept_files.h"
#include "host/common/kept_game_file.h"
#include "host/common/local_date.h"
#include "host/common/printable.h"
#include "host/common/real_time.h"
#include "host/common/results_file.h"
#include "host/common/run_game.h"
#include "host/common/script_player.h"
#include "player/daily_board.h"

namespace host {

bool LiveRun::Prepare() {
  if (!options_.recordPath.empty()) {
    if (const auto what = KeptFiles::OfUser().WrittenOver(options_.recordPath)) {
      std::cerr << "tessaro: --record '" << Printable(options_.recordPath) << "' would write over "
                << *what << "; nothing written\n";
      return false;
    }
  }
  if (!options_.recordPath.empty() && !recording_.Start(options_.recordPath)) return false;
  if (!options_.replayPath.empty()) {
    try {
      replayScript_ = std::make_unique<ScriptReader>(options_.replayPath);
    } catch (const ScriptError& error) {
      std::cerr << "tessaro: " << options_.replayPath << ": " << error.what() << "\n";
      return false;
    } catch (const HostIoError& error) {
      std::cerr << "tessaro: " << error.what() << "\n";
      return false;
    }
  }
  std::optional<uint32_t> startClock = options_.clock_cs;
  if (!startClock && replayScript_) {
    startClock = ReplayClock(options_.replayPath, replayScript_->Header());
    if (!startClock) return false;
  }
  clock_cs_ = startClock.value_or(LocalTimeOfDay_cs());
  return true;
}

int LiveRun::WithoutDisplay(const std::string& reason, bool displayThere) {
  Options options = options_;
  options.noGraphics = true;
  if (!recording_.WriteHeader(clock_cs_, options)) return kExitUsage;
  if (displayThere) {
    std::cerr << "tessaro: cannot open a window on the display: " << reason << "\n";
  } else {
    std::cerr << "tessaro: no display found (" << reason
              << "); to run without a window use --headless --script FILE\n";
  }
  pc::Machine machine(MachineOptionsFor(options, clock_cs_));
  return recording_.Finish(ReportEnd(machine, PlayGame(machine)));
}

int LiveRun::EndAtLostDisplay(const std::string& what) {
  std::cerr << "tessaro: " << what << "; the run ends there\n";
  if (window_ != nullptr && inPlay_ != nullptr) window_->Player().KeepAtLostDisplay(*inPlay_);
  // A release that keeps an unfinished game to resume it keeps this one
  // here, beside its result.
  const int status = recording_.Finish(kExitDisplayLost);
  if (status == kExitDisplayLost && !options_.recordPath.empty()) {
    std::cerr << "tessaro: what was recorded is kept in '" << Printable(options_.recordPath)
              << "'\n";
  }
  return status;
}

int LiveRun::Play(LiveWindow& window) {
  if (!recording_.WriteHeader(clock_cs_, options_)) return kExitUsage;
  OpenResults(options_, results_);
  window_ = &window;
  LivePlayer& live = window.Player();
  live.SetMachineOptions(MachineOptionsFor(options_, clock_cs_));
  // The daily board's date while the games are on it: --daily, D at a mode
  // prompt, and the same board again after either.
  std::optional<player::Date> daily = player::ParseDate(options_.dailyDate);
  bool dailyAsked = false;
  live.SetPlain(options_.plain);
  live.SetMarks(options_.marks);
  // A replay plays someone else's game: nothing is kept to continue, and
  // the player's own kept game waits for another run.
  if (!options_.noResume && !replayScript_) {
    OpenedKeptGame opened =
        OpenKeptGame(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), std::cerr);
    if (!opened.note.empty()) live.NoteForNextGame(std::move(opened.note));
    if (opened.offer) live.Offer(std::move(*opened.offer));
    keptGame_ = std::move(opened.file);
  }
  if (keptGame_) live.KeepGamesIn(&*keptGame_);
  // A replay writes no shot or text: the window shows the screen instead.
  std::optional<ScriptPlayer> replay;
  if (replayScript_) replay.emplace([this] { return replayScript_->Next(); });

  // An undo or a redo plays the same game again on the next machine; a
  // game kept from the last run is played on it at its own clock.
  uint32_t clock_cs = clock_cs_;
  bool rebuild = false;
  std::optional<player::KeptGame> continued;
  for (;;) {
    pc::Machine machine(MachineOptionsFor(options_, clock_cs));
    machine.SetHost(&window.MachineHost());
    inPlay_ = &machine;
    game::Game game(machine);
    if (rebuild) {
      live.Reattach(game);
    } else {
      live.Attach(game, clock_cs, results_ ? &*results_ : nullptr, replay ? &*replay : nullptr);
      live.SetDaily(daily, dailyAsked);
      dailyAsked = false;
      live.Start();
      if (continued) live.BeginContinue(*continued);
    }
    rebuild = false;
    continued.reset();

    GameEnd end;
    bool closed = false;
    std::optional<PlayAgain> again;
    try {
      end = PlayGame(game);
    } catch (const WindowClosed&) {
      closed = true;
    } catch (const PlayAgain& next) {
      again = next;
    } catch (const ScriptError& error) {
      // A replay that goes wrong ends the run as the headless run of the
      // same script does.
      std::cerr << "tessaro: " << Printable(options_.replayPath) << ": " << error.what() << "\n";
      machine.SetHost(nullptr);
      inPlay_ = nullptr;
      window.Close();
      return recording_.Finish(kExitUsage);
    } catch (const Rebuild&) {
      rebuild = true;
    } catch (const ContinueKept&) {
      continued = live.TakeOffer();
    }
    live.KeepResult();
    if (!end.fault.empty()) {
      inPlay_ = nullptr;
      return recording_.Finish(ReportEnd(machine, end));
    }
    if (!closed && !again && !rebuild && !continued &&
        machine.Video().Mode() == pc::VideoMode::kText80x25) {
      switch (window.WaitForDismissal(machine)) {
        case AfterRun::kUndo:
          rebuild = true;
          break;
        case AfterRun::kNewBoard:
          again = PlayAgain{false, std::nullopt};
          break;
        case AfterRun::kSameBoard:
          again = PlayAgain{true, std::nullopt};
          break;
        case AfterRun::kClose:
          break;
      }
    }
    machine.SetHost(nullptr);
    inPlay_ = nullptr;
    if (rebuild || continued) {
      // A script has no undo: what it holds replays the game as it stood.
      if (live.Recording()) {
        std::cerr << "tessaro: the recording ends at the first undo, redo or game continued; '"
                  << Printable(options_.recordPath) << "' replays the game up to it\n";
        live.StopRecording();
      }
      if (continued) {
        std::string why;
        const player::GameBoard board = player::ContinuedBoard(continued->clock_cs, Today(why));
        clock_cs = board.clock_cs;
        daily = board.daily;
      }
      continue;
    }
    if (again) {
      // A recording and a replay each hold one game: the next is the
      // player's own.
      live.StopRecording();
      replay.reset();
      const player::GameBoard board =
          player::NextBoard({clock_cs, daily}, again->sameBoard, again->daily, LocalTimeOfDay_cs());
      clock_cs = board.clock_cs;
      daily = board.daily;
      dailyAsked = again->daily.has_value();
      continue;
    }
    window.Close();
    return recording_.Finish(ReportEnd(machine, end));
  }
}

}  // namespace host
