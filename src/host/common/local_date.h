// Today's date where the player is, for the daily board.
#pragma once

#include <optional>
#include <string>

#include "player/daily_board.h"

namespace host {

// The environment variable that sets today's date, YYYY-MM-DD, in place of
// the system's: for tests, and for playing an earlier day's board again.
inline constexpr const char* kTodayVariable = "TESSARO_TODAY";

// The local date now, or the date TESSARO_TODAY gives. Nothing when that
// variable is set but not a real date; `why` then says what was wrong.
std::optional<player::Date> Today(std::string& why);

}  // namespace host
