// Running the game in a window: the recording, the window (or the PC
// without graphics when there is no display), the machine and its host, and
// the window left open on the closing notice.
#include "host/sdl/sdl_host.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/common/exit_status.h"
#include "host/common/real_time.h"
#include "host/common/run_game.h"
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
  ScriptRecorder* recording = recorder ? &*recorder : nullptr;
  const uint32_t clock_cs = options.clock_cs.value_or(LocalTimeOfDay_cs());

  auto window = std::make_unique<Window>();
  std::string reason;
  if (!window->Open(options, reason)) {
    window.reset();
    return RunWithoutDisplay(options, clock_cs, recording, reason);
  }
  if (recording != nullptr) {
    recording->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  }

  pc::Machine machine(MachineOptionsFor(options, clock_cs));
  WindowHost host(*window, recording, EnvironmentSet("TESSARO_TRACE_LATENCY"));
  machine.SetHost(&host);
  host.Start();

  GameEnd end;
  bool closed = false;
  try {
    end = PlayGame(machine);
  } catch (const WindowClosed&) {
    closed = true;
  }
  if (!end.fault.empty()) return ReportEnd(machine, end);
  if (!closed && machine.Video().Mode() == pc::VideoMode::kText80x25) {
    host.WaitForDismissal(machine);
  }
  window.reset();
  if (recording != nullptr && !recordFile) {
    std::cerr << "tessaro: cannot write '" << options.recordPath << "'\n";
    return kExitUsage;
  }
  return ReportEnd(machine, end);
}

}  // namespace host
