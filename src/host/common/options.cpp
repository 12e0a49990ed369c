#include "host/common/options.h"

#include <cstdio>
#include <regex>

namespace host {

std::optional<uint32_t> ParseClock(const std::string& text) {
  static const std::regex pattern(R"(^(\d{1,2}):(\d{2}):(\d{2})\.(\d{2})$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  const uint32_t hours = std::stoul(match[1]);
  const uint32_t minutes = std::stoul(match[2]);
  const uint32_t seconds = std::stoul(match[3]);
  const uint32_t hundredths = std::stoul(match[4]);
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

std::string FormatClock(uint32_t clock_cs) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", clock_cs / 360000 % 24,
                clock_cs / 6000 % 60, clock_cs / 100 % 60, clock_cs % 100);
  return text;
}

}  // namespace host
