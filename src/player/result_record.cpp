#include "player/result_record.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "pc/bios_clock.h"
#include "pc/clock_text.h"
#include "player/daily_board.h"

namespace player {

namespace {

constexpr size_t kFields = 10;
// The fields of versions 1 and 2, which had neither undos nor daily.
constexpr size_t kFieldsV2 = 8;
// The counts the game keeps in 16-bit signed integers: clicks and flips.
constexpr int kCountLimit = 32768;

// The words of the outcome column. An outcome added to the enumeration is a
// line here.
struct OutcomeWord {
  Outcome outcome;
  std::string_view word;
};
constexpr std::array kOutcomeWords = {
    OutcomeWord{Outcome::kQuit, "quit"},
    OutcomeWord{Outcome::kWin, "win"},
    OutcomeWord{Outcome::kLeft, "left"},
};

struct ModeWord {
  int16_t gameMode;
  std::string_view word;
};
constexpr std::array kModeWords = {ModeWord{1, "normal"}, ModeWord{0, "hard"}};

const OutcomeWord* OutcomeEntry(Outcome outcome) {
  for (const OutcomeWord& entry : kOutcomeWords) {
    if (entry.outcome == outcome) return &entry;
  }
  return nullptr;
}

const ModeWord* ModeEntry(int16_t gameMode) {
  for (const ModeWord& entry : kModeWords) {
    if (entry.gameMode == gameMode) return &entry;
  }
  return nullptr;
}

constexpr std::string_view kVersionPrefix = "# tessaro results ";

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

std::string ResultsHeader() {
  return std::string(kResultsVersionLine) + "\n" + std::string(kResultHeader) + "\n";
}

std::string_view ResultColumns(int version) {
  return version < 3 ? kResultHeaderV2 : kResultHeader;
}

std::optional<int> ResultsVersionOf(std::string_view firstLine) {
  if (firstLine == kResultHeaderV2) return 1;
  if (!firstLine.starts_with(kVersionPrefix)) return std::nullopt;
  const std::string_view number = firstLine.substr(kVersionPrefix.size());
  // No leading zero: one spelling a version.
  if (number.size() > 1 && number.front() == '0') return std::nullopt;
  const auto version = Number(number);
  if (!version || *version < 2) return std::nullopt;
  return version;
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool Writable(const ResultRecord& record) {
  const auto inCount = [](int n) { return n >= -kCountLimit && n < kCountLimit; };
  return ValidDate(record.date) && record.clock_cs < pc::kCentisecondsPerDay &&
         ModeEntry(record.gameMode) != nullptr && OutcomeEntry(record.outcome) != nullptr &&
         inCount(record.clicks) && inCount(record.flips) &&
         CountsAGameCanShow(record.clicks, record.flips) && record.hints >= 0 &&
         record.undos >= 0 && (!record.par || *record.par >= 0);
}

std::string FormatResult(const ResultRecord& record) {
  const ModeWord* mode = ModeEntry(record.gameMode);
  const OutcomeWord* outcome = OutcomeEntry(record.outcome);
  std::string line = record.date;
  line += '\t';
  line += pc::FormatClockText(record.clock_cs);
  line += '\t';
  line += mode != nullptr ? mode->word : "?";
  line += '\t';
  line += outcome != nullptr ? outcome->word : "?";
  line += '\t' + std::to_string(record.clicks);
  line += '\t' + std::to_string(record.flips);
  line += '\t' + std::to_string(record.hints);
  line += '\t' + (record.par ? std::to_string(*record.par) : std::string("-"));
  line += '\t' + std::to_string(record.undos);
  line += record.daily ? "\t1" : "\t0";
  return line;
}

std::optional<ResultRecord> ParseResult(std::string_view line, int version) {
  line = WithoutLineEnd(line);
  const size_t expected = version < 3 ? kFieldsV2 : kFields;
  std::array<std::string_view, kFields> fields;
  size_t count = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    if (count == expected) {
      // The columns a later version adds come after ours.
      if (version > kResultsVersion) break;
      return std::nullopt;
    }
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (count != expected) return std::nullopt;

  ResultRecord record;
  if (!ValidDate(fields[0])) return std::nullopt;
  record.date = std::string(fields[0]);
  const auto clock = pc::ParseClockText(fields[1]);
  if (!clock) return std::nullopt;
  record.clock_cs = *clock;
  const auto mode = std::find_if(kModeWords.begin(), kModeWords.end(),
                                 [&](const ModeWord& entry) { return entry.word == fields[2]; });
  if (mode == kModeWords.end()) return std::nullopt;
  record.gameMode = mode->gameMode;
  const auto outcome =
      std::find_if(kOutcomeWords.begin(), kOutcomeWords.end(),
                   [&](const OutcomeWord& entry) { return entry.word == fields[3]; });
  if (outcome == kOutcomeWords.end()) return std::nullopt;
  record.outcome = outcome->outcome;
  const auto clicks = Count(fields[4]);
  const auto flips = Count(fields[5]);
  // Hints and par as wide as the int the record holds them in.
  const auto hints = Number(fields[6]);
  if (!clicks || !flips || !hints) return std::nullopt;
  if (!CountsAGameCanShow(*clicks, *flips)) return std::nullopt;
  record.clicks = *clicks;
  record.flips = *flips;
  record.hints = *hints;
  if (fields[7] != "-") {
    const auto par = Number(fields[7]);
    if (!par) return std::nullopt;
    record.par = *par;
  }
  if (expected == kFieldsV2) {
    // The older versions kept no sign of a daily game but its clock.
    const auto date = ParseDate(record.date);
    record.daily = date && record.clock_cs == DailyClock(date->year, date->month, date->day);
    return record;
  }
  const auto undos = Number(fields[8]);
  if (!undos || (fields[9] != "0" && fields[9] != "1")) return std::nullopt;
  record.undos = *undos;
  record.daily = fields[9] == "1";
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
