// The probe's command line, parsed apart from the probe: CLI11's templates
// are the slowest code of the build to compile, and parsing once needs no
// optimiser.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProbeOptions {
  int quiet_ms = 300;
  int timeout_s = 10;
  std::vector<std::string> steps;
  std::vector<std::string> command;
};

// Fills `options` from the command line; an exit status when the probe is
// to end at once (--help, or a usage error already reported).
std::optional<int> ParseProbeOptions(int argc, char** argv, ProbeOptions& options);
