#include "host/common/options.h"

#include "player/result_record.h"

namespace host {

// The clock's text is the player core's, so that a results file, a replay
// link and the command line read and write one form.
std::optional<uint32_t> ParseClock(std::string_view text) { return player::ParseClockText(text); }

std::string FormatClock(uint32_t clock_cs) { return player::FormatClockText(clock_cs); }

}  // namespace host
