// The window: the emulated PC shown in an SDL2 window, on the real clock.
#pragma once

#include "host/common/options.h"

namespace host {

// The whole run in a window; returns the exit status. With no display to
// open a window on, the program runs as on a PC without the graphics mode
// and ends with its message on standard output.
int RunWindow(const Options& options);

}  // namespace host
