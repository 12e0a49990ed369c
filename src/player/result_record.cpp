#include "player/result_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace player {

namespace {

constexpr size_t kFields = 8;
constexpr uint32_t kCentisecondsPerDay = 24u * 60u * 60u * 100u;
// Counts the game keeps in 16-bit signed integers, and hints well beyond any
// game's length.
constexpr int kCountLimit = 32768;

// A whole number of `digits` digits exactly (any when 0), no sign.
std::optional<int> Number(std::string_view text, size_t digits = 0) {
  if (text.empty() || (digits != 0 && text.size() != digits)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A counter as the game shows it: it may have run past 32767 into the
// negative.
std::optional<int> Count(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const auto value = Number(negative ? text.substr(1) : text);
  if (!value || *value > kCountLimit || (!negative && *value == kCountLimit)) return std::nullopt;
  return negative ? -*value : *value;
}

// A counted click flips from its coin to the edge: one coin to a whole row
// of twelve. Below 2731 clicks the flips cannot have run past 32767, so they
// must lie within those bounds; beyond, either count may have wrapped.
constexpr int kMostFlipsAClick = 12;
bool CountsAGameCanShow(int clicks, int flips) {
  if (clicks < 0 || clicks * kMostFlipsAClick >= kCountLimit) return true;
  return flips >= clicks && flips <= clicks * kMostFlipsAClick;
}

bool ValidDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto year = Number(text.substr(0, 4), 4);
  const auto month = Number(text.substr(5, 2), 2);
  const auto day = Number(text.substr(8, 2), 2);
  return year && month && day && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31;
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
  const auto hours = Number(text.substr(0, 2), 2);
  const auto minutes = Number(text.substr(3, 2), 2);
  const auto seconds = Number(text.substr(6, 2), 2);
  const auto hundredths = Number(text.substr(9, 2), 2);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return static_cast<uint32_t>(((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths);
}

std::string FormatResult(const ResultRecord& record) {
  std::string line = record.date;
  line += '\t';
  line += FormatClockText(record.clock_cs);
  line += record.gameMode == 1 ? "\tnormal" : "\thard";
  line += record.outcome == Outcome::kWin ? "\twin" : "\tquit";
  line += '\t' + std::to_string(record.clicks);
  line += '\t' + std::to_string(record.flips);
  line += '\t' + std::to_string(record.hints);
  line += '\t' + (record.par ? std::to_string(*record.par) : std::string("-"));
  return line;
}

std::optional<ResultRecord> ParseResult(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::array<std::string_view, kFields> fields;
  size_t count = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    if (count == kFields) return std::nullopt;
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (count != kFields) return std::nullopt;

  ResultRecord record;
  if (!ValidDate(fields[0])) return std::nullopt;
  record.date = std::string(fields[0]);
  const auto clock = ParseClockText(fields[1]);
  if (!clock) return std::nullopt;
  record.clock_cs = *clock;
  if (fields[2] == "normal") {
    record.gameMode = 1;
  } else if (fields[2] == "hard") {
    record.gameMode = 0;
  } else {
    return std::nullopt;
  }
  if (fields[3] == "win") {
    record.outcome = Outcome::kWin;
  } else if (fields[3] == "quit") {
    record.outcome = Outcome::kQuit;
  } else {
    return std::nullopt;
  }
  const auto clicks = Count(fields[4]);
  const auto flips = Count(fields[5]);
  const auto hints = Number(fields[6]);
  if (!clicks || !flips || !hints || *hints >= kCountLimit) return std::nullopt;
  if (!CountsAGameCanShow(*clicks, *flips)) return std::nullopt;
  record.clicks = *clicks;
  record.flips = *flips;
  record.hints = *hints;
  if (fields[7] != "-") {
    const auto par = Number(fields[7]);
    if (!par || *par >= kCountLimit) return std::nullopt;
    record.par = *par;
  }
  return record;
}

std::optional<int> BestOnBoard(std::span<const ResultRecord> records, uint32_t clock_cs,
                               int16_t gameMode) {
  std::optional<int> best;
  for (const ResultRecord& record : records) {
    if (record.outcome != Outcome::kWin || record.clock_cs != clock_cs ||
        record.gameMode != gameMode || record.clicks <= 0) {
      continue;
    }
    if (!best || record.clicks < *best) best = record.clicks;
  }
  return best;
}

}  // namespace player
