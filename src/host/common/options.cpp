#include "host/common/options.h"

#include <cstdio>

namespace host {

namespace {

// Reads exactly `digits` decimal digits at `position`.
std::optional<uint32_t> Digits(std::string_view text, size_t position, size_t digits) {
  if (position + digits > text.size()) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = position; i < position + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  return value;
}

}  // namespace

// By hand rather than with a regular expression, which would more than
// double the web page's download.
std::optional<uint32_t> ParseClock(std::string_view text) {
  // Exactly "HH:MM:SS.CC", two digits each.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hours = Digits(text, 0, 2);
  const auto minutes = Digits(text, 3, 2);
  const auto seconds = Digits(text, 6, 2);
  const auto hundredths = Digits(text, 9, 2);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

std::string FormatClock(uint32_t clock_cs) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", clock_cs / 360000 % 24,
                clock_cs / 6000 % 60, clock_cs / 100 % 60, clock_cs % 100);
  return text;
}

}  // namespace host
