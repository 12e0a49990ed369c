// libFuzzer target: the readers of the player's texts (the clock, a replay
// link and its moves, a result line and a results file's first line), each
// with its round trip: what a reader takes, its writer writes back, and that
// reads back equal. A record made from the bytes, when in its ranges, is
// written and read back equal too. The statistics of the text, read as a
// stored results text, hold together.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/clock_text.h"
#include "player/replay_link.h"
#include "player/result_record.h"
#include "player/statistics.h"

namespace {

[[noreturn]] void Broken(const char* what, std::string_view text) {
  std::fprintf(stderr, "round trip broken: %s: '%.*s'\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

void CheckClock(std::string_view text) {
  const auto clock = pc::ParseClockText(text);
  if (!clock) return;
  // One spelling a clock: the reader takes only the writer's form.
  if (pc::FormatClockText(*clock) != text) Broken("clock text", text);
}

void CheckMoves(std::string_view text) {
  const auto moves = player::DecodeMoves(text);
  if (!moves) return;
  if (player::EncodeMoves(*moves) != text) Broken("moves", text);
}

void CheckLink(std::string_view text) {
  const auto link = player::ParseReplayLink(text);
  if (!link) return;
  if (player::ParseReplayLink(player::FormatReplayLink(*link)) != link) Broken("replay link", text);
}

void CheckResult(std::string_view text, int version) {
  const auto record = player::ParseResult(text, version);
  if (!record) return;
  if (!player::Writable(*record)) Broken("a result read but not writable", text);
  const std::string line = player::FormatResult(*record);
  if (player::ParseResult(line) != record) Broken("result line", text);
  if (player::ParseResult(line + "\r\n") != record) Broken("result line, CRLF", text);
}

void CheckVersion(std::string_view text) {
  const auto version = player::ResultsVersionOf(text);
  if (!version) return;
  const std::string written = *version == 1 ? std::string(player::kResultHeaderV2)
                                            : "# tessaro results " + std::to_string(*version);
  if (written != text) Broken("version line", text);
}

void CheckStatistics(std::string_view text) {
  const player::Statistics statistics = player::StatisticsOfText(text, {2026, 12, 24});
  for (const player::ModeFigures& mode : statistics.modes) {
    if (mode.won > mode.played || mode.last.size() > player::kPlottedGames ||
        mode.last.size() > static_cast<size_t>(mode.played) ||
        mode.currentRun_days > mode.longestRun_days ||
        mode.bestOverPar.has_value() != mode.medianOverPar.has_value() ||
        (mode.bestOverPar && *mode.bestOverPar > *mode.medianOverPar)) {
      Broken("statistics", text);
    }
  }
  if (player::StatisticsJson(statistics).empty()) Broken("statistics JSON", text);
}

player::ResultRecord RecordFrom(FuzzedDataProvider& bytes) {
  player::ResultRecord record;
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", bytes.ConsumeIntegralInRange(0, 9999),
                bytes.ConsumeIntegralInRange(0, 13), bytes.ConsumeIntegralInRange(0, 32));
  record.date = date;
  record.clock_cs = bytes.ConsumeIntegralInRange<uint32_t>(0, 24u * 360000u + 5u);
  record.gameMode = bytes.ConsumeIntegralInRange<int16_t>(-1, 2);
  record.outcome = static_cast<player::Outcome>(bytes.ConsumeIntegralInRange(0, 3));
  record.clicks = bytes.ConsumeIntegral<int>();
  record.flips = bytes.ConsumeIntegralInRange(-40000, 40000);
  record.hints = bytes.ConsumeIntegral<int>();
  if (bytes.ConsumeBool()) record.par = bytes.ConsumeIntegral<int>();
  record.undos = bytes.ConsumeIntegral<int>();
  record.daily = bytes.ConsumeBool();
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckClock(text);
  CheckMoves(text);
  CheckLink(text);
  for (const int version : {1, 2, player::kResultsVersion, player::kResultsVersion + 1}) {
    CheckResult(text, version);
  }
  CheckVersion(text);
  CheckStatistics(text);

  FuzzedDataProvider bytes(data, size);
  const player::ResultRecord record = RecordFrom(bytes);
  if (player::Writable(record) &&
      player::ParseResult(player::FormatResult(record)) != std::optional(record)) {
    Broken("a writable record", player::FormatResult(record));
  }
  return 0;
}
