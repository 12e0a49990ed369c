/*
 * Turns centiseconds since midnight into fixed-width clock text and back; for a clock within the
 * day, parsing the formatted text gives the same number again.
 */
#include "pc/clock_text.h"

#include <charconv>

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
  std::string text;
  // 4500678 gives 12 hours, 750 % 60 = 30 minutes, 45006 % 60 = 6 seconds and 78 hundredths:
  // "12:30:06.78".
  AppendZeroPadded(text, clock_cs / 360000, 2);
  text += ':';
  AppendZeroPadded(text, clock_cs / 6000 % 60, 2);
  text += ':';
  AppendZeroPadded(text, clock_cs / 100 % 60, 2);
  text += '.';
  AppendZeroPadded(text, clock_cs % 100, 2);
  return text;
}

void AppendZeroPadded(std::string& text, int64_t value, int width) {
  char digits[24];
  // The longest int64_t takes 20 characters with its sign, so the conversion always fits and its
  // error code needs no look.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const char* first = digits;
  if (value < 0) {
    text += '-';
    ++first;
  }
  // The sign is counted here but already written, so the zeros land after it: -5 at width 4
  // becomes "-005".
  const auto length = static_cast<int>(end - digits);
  if (length < width) text.append(static_cast<std::size_t>(width - length), '0');
  text.append(first, static_cast<std::size_t>(end - first));
}

std::optional<uint32_t> ParseClockText(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hours = TwoDigits(text.substr(0, 2));
  const auto minutes = TwoDigits(text.substr(3, 2));
  const auto seconds = TwoDigits(text.substr(6, 2));
  const auto hundredths = TwoDigits(text.substr(9, 2));
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  // Hundredths need no check, as two digits cannot pass 99.
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

}  // namespace pc
