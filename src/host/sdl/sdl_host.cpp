// Running the game in the SDL window: the window (or the PC without
// graphics when there is no display), the files of the run (host/common/run_files.h), the
// machine and its host, the window left open on the closing notice, and
// another game when the player asks for one.
#include "host/sdl/sdl_host.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "game/game.h"
#include "host/common/exit_status.h"
#include "host/common/host_error.h"
#include "host/common/kept_files.h"
#include "host/common/kept_game_file.h"
#include "host/common/local_date.h"
#include "host/common/output_file.h"
#include "host/common/printable.h"
#include "host/common/real_time.h"
#include "host/common/results_file.h"
#include "host/common/run_files.h"
#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/common/script_player.h"
#include "host/common/script_recorder.h"
#include "host/sdl/lost_display.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/window_host.h"
#include "pc/machine.h"
#include "player/daily_board.h"

namespace host {

namespace {

// With no display the program meets a PC that cannot show its graphics
// mode, as it would have on a machine without the right adapter, and ends
// with its own message.
int RunWithoutDisplay(Options options, uint32_t clock_cs, Recording& recording,
                      const std::string& reason, bool displayThere) {
  options.noGraphics = true;
  if (!recording.WriteHeader(clock_cs, options)) return kExitUsage;
  if (displayThere) {
    std::cerr << "tessaro: cannot open a window on the display: " << reason << "\n";
  } else {
    std::cerr << "tessaro: no display found (" << reason
              << "); to run without a window use --headless --script FILE\n";
  }
  pc::Machine machine(MachineOptionsFor(options, clock_cs));
  return recording.Finish(ReportEnd(machine, PlayGame(machine)));
}

}  // namespace

int RunWindow(const Options& options) {
  if (!options.recordPath.empty()) {
    if (const auto what = KeptFiles::OfUser().WrittenOver(options.recordPath)) {
      std::cerr << "tessaro: --record '" << Printable(options.recordPath) << "' would write over "
                << *what << "; nothing written\n";
      return kExitUsage;
    }
  }
  Recording recording;
  if (!options.recordPath.empty() && !recording.Start(options.recordPath)) return kExitUsage;
  // The replay's every line is checked before anything starts, as headless.
  std::unique_ptr<ScriptReader> replayScript;
  if (!options.replayPath.empty()) {
    try {
      replayScript = std::make_unique<ScriptReader>(options.replayPath);
    } catch (const ScriptError& error) {
      std::cerr << "tessaro: " << options.replayPath << ": " << error.what() << "\n";
      return kExitUsage;
    } catch (const HostIoError& error) {
      std::cerr << "tessaro: " << error.what() << "\n";
      return kExitUsage;
    }
  }
  std::optional<uint32_t> startClock = options.clock_cs;
  if (!startClock && replayScript) {
    startClock = ReplayClock(options.replayPath, replayScript->Header());
    if (!startClock) return kExitUsage;
  }
  uint32_t clock_cs = startClock.value_or(LocalTimeOfDay_cs());

  auto window = std::make_unique<Window>();
  std::string reason;
  if (!window->Open(options, reason)) {
    const bool displayThere = window->DisplayThere();
    window.reset();
    return RunWithoutDisplay(options, clock_cs, recording, reason, displayThere);
  }
  if (!recording.WriteHeader(clock_cs, options)) return kExitUsage;
  std::optional<ResultsFile> results = OpenResults(options);
  // Made before the host, to outlive it: a quit held at the closing notice
  // is kept as the host goes, and the game kept to continue goes with it.
  std::optional<KeptGameFile> keptGame;

  WindowHost host(*window, recording.Recorder(), EnvironmentSet("TESSARO_TRACE_LATENCY"));
  LivePlayer& live = host.Player();
  live.SetMachineOptions(MachineOptionsFor(options, clock_cs));
  // The daily board's date while the games are on it: --daily, D at a mode
  // prompt, and the same board again after either.
  std::optional<player::Date> daily = player::ParseDate(options.dailyDate);
  bool dailyAsked = false;
  // The machine of the game in play, for the ending of a lost display.
  const pc::Machine* inPlay = nullptr;
  LostDisplayWatch watch([&](const std::string& display, const std::string& cause) {
    std::cerr << "tessaro: the display " << Printable(display)
              << " went away (the connection to its X server broke"
              << (cause.empty() ? "" : ": " + cause) << "); the run ends there\n";
    if (inPlay != nullptr) live.KeepAtLostDisplay(*inPlay);
    // A release that keeps an unfinished game to resume it keeps this one
    // here, beside its result.
    const int status = recording.Finish(kExitDisplayLost);
    if (status == kExitDisplayLost && !options.recordPath.empty()) {
      std::cerr << "tessaro: what was recorded is kept in '" << Printable(options.recordPath)
                << "'\n";
    }
    return status;
  });
  watch.Watch(window->Handle());
  live.SetPlain(options.plain);
  live.SetMarks(options.marks);
  // A replay plays someone else's game: nothing is kept to continue, and
  // the player's own kept game waits for another run.
  if (!options.noResume && !replayScript) {
    OpenedKeptGame opened =
        OpenKeptGame(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), std::cerr);
    if (!opened.note.empty()) live.NoteForNextGame(std::move(opened.note));
    if (opened.offer) live.Offer(std::move(*opened.offer));
    keptGame = std::move(opened.file);
  }
  if (keptGame) live.KeepGamesIn(&*keptGame);
  // A replay writes no shot or text: the window shows the screen instead.
  std::optional<ScriptPlayer> replay;
  if (replayScript) replay.emplace([&replayScript] { return replayScript->Next(); });

  // An undo or a redo plays the same game again on the next machine; a
  // game kept from the last run is played on it at its own clock.
  bool rebuild = false;
  std::optional<player::KeptGame> continued;
  for (;;) {
    pc::Machine machine(MachineOptionsFor(options, clock_cs));
    machine.SetHost(&host);
    inPlay = &machine;
    game::Game game(machine);
    if (rebuild) {
      live.Reattach(game);
    } else {
      live.Attach(game, clock_cs, results ? &*results : nullptr, replay ? &*replay : nullptr);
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
      std::cerr << "tessaro: " << Printable(options.replayPath) << ": " << error.what() << "\n";
      machine.SetHost(nullptr);
      inPlay = nullptr;
      window.reset();
      return recording.Finish(kExitUsage);
    } catch (const Rebuild&) {
      rebuild = true;
    } catch (const ContinueKept&) {
      continued = live.TakeOffer();
    }
    live.KeepResult();
    if (!end.fault.empty()) {
      inPlay = nullptr;
      return recording.Finish(ReportEnd(machine, end));
    }
    if (!closed && !again && !rebuild && !continued &&
        machine.Video().Mode() == pc::VideoMode::kText80x25) {
      switch (host.WaitForDismissal(machine)) {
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
    inPlay = nullptr;
    if (rebuild || continued) {
      // A script has no undo: what it holds replays the game as it stood.
      if (live.Recording()) {
        std::cerr << "tessaro: the recording ends at the first undo, redo or game continued; '"
                  << Printable(options.recordPath) << "' replays the game up to it\n";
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
    window.reset();
    return recording.Finish(ReportEnd(machine, end));
  }
}

}  // namespace host
