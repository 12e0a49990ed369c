// Running the game in a window: the recording, the window (or the PC
// without graphics when there is no display), the machine and its host, the
// window left open on the closing notice, and another game when the player
// asks for one.
#include "host/sdl/sdl_host.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "game/game.h"
#include "host/common/exit_status.h"
#include "host/common/real_time.h"
#include "host/common/run_game.h"
#include "host/headless/script.h"
#include "host/sdl/replay_feeder.h"
#include "host/sdl/results_file.h"
#include "host/sdl/script_recorder.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/window_host.h"
#include "pc/machine.h"

namespace host {

namespace {

// With no display the program meets a PC that cannot show its graphics
// mode, as it would have on a machine without the right adapter, and ends
// with its own message.
int RunWithoutDisplay(Options options, uint32_t clock_cs, ScriptRecorder* recorder,
                      const std::string& reason) {
  options.noGraphics = true;
  if (recorder != nullptr) {
    recorder->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  }
  std::cerr << "tessaro: no display found (" << reason
            << "); to run without a window use --headless --script FILE\n";
  pc::Machine machine(MachineOptionsFor(options, clock_cs));
  return ReportEnd(machine, PlayGame(machine));
}

std::optional<ResultsFile> OpenResults(const Options& options) {
  if (options.noResults) return std::nullopt;
  const auto path = DefaultResultsPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!path) {
    std::cerr << "tessaro: neither XDG_DATA_HOME nor HOME is set; results are not kept\n";
    return std::nullopt;
  }
  return std::optional<ResultsFile>(std::in_place, *path, std::cerr);
}

}  // namespace

int RunWindow(const Options& options) {
  std::ofstream recordFile;
  std::optional<ScriptRecorder> recorder;
  if (!options.recordPath.empty()) {
    recordFile.open(options.recordPath, std::ios::binary | std::ios::trunc);
    if (!recordFile) {
      std::cerr << "tessaro: cannot create '" << options.recordPath << "': " << std::strerror(errno)
                << "\n";
      return kExitUsage;
    }
    recorder.emplace(recordFile);
  }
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
  ScriptRecorder* recording = recorder ? &*recorder : nullptr;
  uint32_t clock_cs = options.clock_cs.value_or(LocalTimeOfDay_cs());

  auto window = std::make_unique<Window>();
  std::string reason;
  if (!window->Open(options, reason)) {
    window.reset();
    return RunWithoutDisplay(options, clock_cs, recording, reason);
  }
  if (recording != nullptr) {
    recording->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  }
  std::optional<ResultsFile> results = OpenResults(options);

  WindowHost host(*window, recording, EnvironmentSet("TESSARO_TRACE_LATENCY"));
  host.SetPlain(options.plain);
  host.SetMarks(options.marks);
  std::optional<ReplayFeeder> replay;
  if (replayScript) replay.emplace(*replayScript);

  for (;;) {
    pc::Machine machine(MachineOptionsFor(options, clock_cs));
    machine.SetHost(&host);
    game::Game game(machine);
    host.Attach(game, clock_cs, results ? &*results : nullptr, replay ? &*replay : nullptr);
    host.Start();

    GameEnd end;
    bool closed = false;
    std::optional<PlayAgain> again;
    try {
      end = PlayGame(game);
    } catch (const WindowClosed&) {
      closed = true;
    } catch (const PlayAgain& next) {
      again = next;
    }
    host.KeepResult();
    if (!end.fault.empty()) return ReportEnd(machine, end);
    if (!closed && !again && machine.Video().Mode() == pc::VideoMode::kText80x25) {
      switch (host.WaitForDismissal(machine)) {
        case AfterRun::kNewBoard:
          again = PlayAgain{false};
          break;
        case AfterRun::kSameBoard:
          again = PlayAgain{true};
          break;
        case AfterRun::kClose:
          break;
      }
    }
    if (again) {
      // A recording and a replay each hold one game: the next is the
      // player's own.
      recording = nullptr;
      host.StopRecording();
      replay.reset();
      machine.SetHost(nullptr);
      if (!again->sameBoard) clock_cs = LocalTimeOfDay_cs();
      continue;
    }
    window.reset();
    if (recorder && !recordFile) {
      std::cerr << "tessaro: cannot write '" << options.recordPath << "'\n";
      return kExitUsage;
    }
    return ReportEnd(machine, end);
  }
}

}  // namespace host
