// The time of day as text, "HH:MM:SS.CC" (hours 0-23, hundredths 00-99): the
// form the machine's clock is set in (--clock, a script's header, a replay
// link) and shown in (a results file, the status line, the window's title).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// A clock past the day is taken within it.
std::string FormatClockText(uint32_t clock_cs);
// None unless the text is exactly of the form, within the day.
std::optional<uint32_t> ParseClockText(std::string_view text);
// The number in at least `width` characters, zeros first, a minus sign
// counted among them: printf's "%0*d", without printf's weight in the page.
void AppendZeroPadded(std::string& text, int64_t value, int width);

}  // namespace pc
