// tessaro: the game in a window, or headless on a script.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <variant>

#include "host/common/command_line.h"
#include "host/common/exit_status.h"
#include "host/common/output_file.h"
#include "host/headless/headless_host.h"
#include "host/solve/solve_host.h"

#ifdef TESSARO_HAS_WINDOW
#include "host/sdl/window_host.h"
#endif

namespace {

// Ctrl+C, kill and a closed terminal end the program at once, whatever it
// is doing, with the statuses a shell gives them (128 + the signal: 130,
// 143, 129). Nothing more is written: the screen the program would leave on
// standard output at its end is not that of an ending it reached, and a
// file still being written is removed, its old self left in place. The
// program never changes the terminal's modes, so there is nothing to put
// back.
extern "C" void EndAtSignal(int signal) {
  host::RemovePendingOutputs();
  _exit(signal == SIGINT    ? host::kExitInterrupted
        : signal == SIGTERM ? host::kExitTerminated
                            : host::kExitHungUp);
}

void EndAtInterrupts() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction was {};
    sigaction(signal, nullptr, &was);
    // One the program was started with ignored stays ignored, as a shell
    // has Ctrl+C ignored in a job it starts in the background, and nohup
    // the hang-up.
    if (was.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = EndAtSignal;
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  // A file grown past the limit on file sizes is a write that fails, with
  // its message and status 2, not a death by signal that leaves half a file.
  signal(SIGXFSZ, SIG_IGN);
}

int Run(int argc, char** argv) {
  const auto parsed = host::ParseCommandLine(argc, argv);
  if (const auto* exit = std::get_if<host::ExitNow>(&parsed)) return exit->status;
  const auto& options = std::get<host::Options>(parsed);
  if (options.solveMode) return host::RunSolve(options);
  if (options.headless) return host::RunHeadless(options);
#ifdef TESSARO_HAS_WINDOW
  return host::RunWindow(options);
#else
  std::cerr << "tessaro: this build has no window; run it with --headless --script FILE\n";
  return host::kExitUsage;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  EndAtInterrupts();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Out of memory anywhere is a clean end, not an abort: what was being
    // written is removed on the way out, and the message needs no memory.
    static constexpr char kMessage[] = "tessaro: out of memory\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return host::kExitInternalFault;
  }
}
