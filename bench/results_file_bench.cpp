// The results file's long history: the best on one board read from a 100 MB
// file (about 2.3 million games), as the window reads it on its thread while
// the game starts, and the memory that takes (it does not grow with the
// file); the statistics of every game in it, as F4 reads them, in memory that
// does not grow either; and one game's line appended to that file, as at
// each game's end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/common/results_file.h"
#include "player/statistics.h"

namespace {

namespace fs = std::filesystem;

constexpr long kHistory_bytes = 100L * 1000 * 1000;

player::ResultRecord Game(uint32_t n) {
  player::ResultRecord record;
  record.date = "2026-12-24";
  record.clock_cs = n * 7919u % (24u * 360000u);
  record.gameMode = static_cast<int16_t>(n % 2);
  record.outcome = n % 3 == 0 ? player::Outcome::kQuit : player::Outcome::kWin;
  record.clicks = static_cast<int>(40 + n % 200);
  // One coin to a whole row of twelve a click, as a game shows them: the
  // reader refuses other counts.
  record.flips = record.clicks + static_cast<int>(n % (11u * static_cast<uint32_t>(record.clicks)));
  record.hints = static_cast<int>(n % 5);
  if (n % 4 != 0) record.par = 38;
  return record;
}

// A history of 100 MB, made once for the run, removed at its end.
struct History {
  History() {
    folder = fs::temp_directory_path() / ("tessaro-results-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    path = folder / "results.tsv";
    std::ofstream out(path, std::ios::binary);
    out << player::ResultsHeader();
    long written = 0;
    for (uint32_t n = 0; written < kHistory_bytes; ++n) {
      const std::string line = player::FormatResult(Game(n)) + "\n";
      out << line;
      written += static_cast<long>(line.size());
    }
  }
  ~History() { fs::remove_all(folder); }
  fs::path folder;
  fs::path path;
};

History& TheHistory() {
  static History history;
  return history;
}

long PeakMemory_kB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void ReadTheBestOnABoard(benchmark::State& state) {
  History& history = TheHistory();
  std::ostringstream notes;
  host::ResultsFile file(history.path, notes);
  const long before_kB = PeakMemory_kB();
  for (auto _ : state) {
    benchmark::DoNotOptimize(file.ReadBoard(Game(12345).clock_cs));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(history.path)));
  // What the reading added to the program's peak memory.
  state.counters["peak_growth_kB"] = static_cast<double>(PeakMemory_kB() - before_kB);
  state.counters["peak_kB"] = static_cast<double>(PeakMemory_kB());
  if (!notes.str().empty()) state.SkipWithError(notes.str().c_str());
}
BENCHMARK(ReadTheBestOnABoard)->Unit(benchmark::kMillisecond);

class Gathering : public host::ResultsReader {
 public:
  void Begin() override { gatherer.Clear(); }
  void Take(const player::ResultRecord& record) override { gatherer.Add(record); }
  player::StatisticsGatherer gatherer{{2026, 12, 24}};
};

void ReadTheStatistics(benchmark::State& state) {
  History& history = TheHistory();
  std::ostringstream notes;
  host::ResultsFile file(history.path, notes);
  const long before_kB = PeakMemory_kB();
  for (auto _ : state) {
    Gathering reading;
    file.Read(reading);
    benchmark::DoNotOptimize(reading.gatherer.Figures());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(history.path)));
  state.counters["peak_growth_kB"] = static_cast<double>(PeakMemory_kB() - before_kB);
  if (!notes.str().empty()) state.SkipWithError(notes.str().c_str());
}
BENCHMARK(ReadTheStatistics)->Unit(benchmark::kMillisecond);

void AppendOneGame(benchmark::State& state) {
  History& history = TheHistory();
  // Appended to a copy, so that the history read above stays as it was.
  const fs::path copy = history.folder / "appended.tsv";
  fs::copy_file(history.path, copy, fs::copy_options::overwrite_existing);
  std::ostringstream notes;
  host::ResultsFile file(copy, notes);
  uint32_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(file.Append(Game(n++)));
  if (!notes.str().empty()) state.SkipWithError(notes.str().c_str());
}
BENCHMARK(AppendOneGame)->Unit(benchmark::kMicrosecond);

}  // namespace
