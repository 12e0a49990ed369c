// The command line: options in, or an exit status when the run ends here
// (help, version, or a usage error already reported on standard error).
#pragma once

#include <variant>

#include "host/common/options.h"

namespace host {

struct ExitNow {
  int status;
};

std::variant<Options, ExitNow> ParseCommandLine(int argc, char** argv);

}  // namespace host
