/*
 * Sends the machine's final text screen to standard output and passes the exit status through,
 * replacing it only when that output fails.
 */
#include "host/common/last_screen.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "host/common/exit_status.h"
#include "pc/screen_text.h"

namespace host {

int WriteLastScreen(const pc::Machine& machine, int status) {
  if (machine.Video().Mode() != pc::VideoMode::kText80x25) return status;
  // The flush brings a write failure out before the stream is tested.
  std::cout << pc::ScreenDump(machine.Video()) << std::flush;
  if (!std::cout) {
    std::cerr << "tessaro: cannot write standard output: " << std::strerror(errno) << "\n";
    return kExitUsage;
  }
  return status;
}

}  // namespace host
