// The screen a run leaves behind: when it is the 80 x 25 text screen (the
// closing notice, the error message), it goes to standard output as UTF-8.
#pragma once

#include "pc/machine.h"

namespace host {

// Writes the last screen when it is text; returns `status`, or kExitUsage with a
// message on standard error when standard output cannot take it.
int WriteLastScreen(const pc::Machine& machine, int status);

}  // namespace host
