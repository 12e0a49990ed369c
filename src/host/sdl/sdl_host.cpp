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

#include "game/game.h"
#include "host/common/last_screen.h"
#include "host/common/real_time.h"
#include "host/sdl/script_recorder.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/window_host.h"
#include "pc/machine.h"

namespace host {

namespace {

constexpr int kExitInternalFault = 70;

pc::MachineOptions MachineOptionsFor(const Options& options, uint32_t clock_cs) {
  pc::MachineOptions machineOptions;
  machineOptions.hasGraphicsMode = !options.noGraphics;
  machineOptions.mouseInstalled = !options.noMouse;
  machineOptions.timeOfDay_cs = clock_cs;
  return machineOptions;
}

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
  game::Game game(machine);
  int status = 0;
  try {
    status = game.Main();
  } catch (const game::GameFault& fault) {
    std::cerr << "tessaro: internal fault: " << fault.what() << "\n";
    return kExitInternalFault;
  }
  return WriteLastScreen(machine, status);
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
      return 2;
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
  game::Game game(machine);
  host.Start();

  int status = 0;
  bool closed = false;
  try {
    status = game.Main();
  } catch (const WindowClosed&) {
    closed = true;
  } catch (const game::GameFault& fault) {
    std::cerr << "tessaro: internal fault: " << fault.what() << "\n";
    return kExitInternalFault;
  }
  if (!closed && machine.Video().Mode() == pc::VideoMode::kText80x25) {
    host.WaitForDismissal(machine);
  }
  window.reset();
  if (recording != nullptr && !recordFile) {
    std::cerr << "tessaro: cannot write '" << options.recordPath << "'\n";
    return 2;
  }
  return WriteLastScreen(machine, status);
}

}  // namespace host
