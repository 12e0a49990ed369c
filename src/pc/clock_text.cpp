#include "pc/clock_text.h"

#include <cstdio>

#include "pc/bios_clock.h"

namespace pc {

namespace {

// Two decimal digits exactly.
std::optional<uint32_t> TwoDigits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
    return std::nullopt;
  }
  return static_cast<uint32_t>((text[0] - '0') * 10 + (text[1] - '0'));
}

}  // namespace

std::string FormatClockText(uint32_t clock_cs) {
  clock_cs %= kCentisecondsPerDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", clock_cs / 360000, clock_cs / 6000 % 60,
                clock_cs / 100 % 60, clock_cs % 100);
  return text;
}

std::optional<uint32_t> ParseClockText(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hours = TwoDigits(text.substr(0, 2));
  const auto minutes = TwoDigits(text.substr(3, 2));
  const auto seconds = TwoDigits(text.substr(6, 2));
  const auto hundredths = TwoDigits(text.substr(9, 2));
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

}  // namespace pc
