// libFuzzer target: the results file loaded from any bytes, then appended to
// and loaded again. Whatever the file held, a reading leaves it so that a
// second reading finds the same results; and unless it is a newer version's,
// each record appended is there, after the ones before it, at the next load.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/results_file.h"

namespace {

namespace fs = std::filesystem;
using host::ResultsFile;

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "results file broken: %s\n", what);
  std::abort();
}

// One folder for the whole run, emptied before each input and removed at
// the end.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string name = (fs::temp_directory_path() / "tessaro-results-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) Broken("no scratch folder");
    return fs::path(name);
  }();
  // Registered once the folder's name is made, so that it is removed before
  // the name goes.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code error;
                                      fs::remove_all(Folder(), error);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}

player::ResultRecord RecordFrom(FuzzedDataProvider& bytes) {
  player::ResultRecord record;
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", bytes.ConsumeIntegralInRange(1970, 2100),
                bytes.ConsumeIntegralInRange(1, 12), bytes.ConsumeIntegralInRange(1, 31));
  record.date = date;
  record.clock_cs = bytes.ConsumeIntegralInRange<uint32_t>(0, 24u * 360000u - 1u);
  record.gameMode = bytes.ConsumeBool() ? 1 : 0;
  record.outcome = bytes.ConsumeBool() ? player::Outcome::kWin : player::Outcome::kQuit;
  record.clicks = bytes.ConsumeIntegralInRange(-32768, 32767);
  record.flips = bytes.ConsumeIntegralInRange(-32768, 32767);
  record.hints = bytes.ConsumeIntegralInRange(0, INT32_MAX);
  if (bytes.ConsumeBool()) record.par = bytes.ConsumeIntegralInRange(0, INT32_MAX);
  record.undos = bytes.ConsumeIntegralInRange(0, INT32_MAX);
  record.daily = bytes.ConsumeBool();
  return record;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const fs::path path = folder / "results.tsv";

  FuzzedDataProvider bytes(data, size);
  const int appends = bytes.ConsumeIntegralInRange(0, 3);
  std::vector<player::ResultRecord> added;
  for (int n = 0; n < appends; ++n) added.push_back(RecordFrom(bytes));
  const std::string before = bytes.ConsumeRemainingBytesAsString();
  std::ofstream(path, std::ios::binary) << before;

  std::ostringstream notes;
  ResultsFile file(path, notes);
  std::vector<player::ResultRecord> records = file.ReadAll();
  if (file.ReadAll() != records) Broken("a second reading found other results");
  const std::string mended = Read(path);
  const bool ours = mended.empty() || mended.starts_with(player::ResultsHeader());
  if (!ours && mended != before) Broken("a file left as it is was changed");

  // A record out of its ranges (counts no game shows among them) is
  // refused, as its line would not read back.
  for (const auto& record : added) {
    const bool kept = ours && player::Writable(record);
    if (file.Append(record) != kept) Broken("an append kept or lost against the file's version");
    if (kept) records.push_back(record);
  }
  ResultsFile again(path, notes);
  if (again.ReadAll() != records) Broken("the reload is not what was read and appended");
  if (!ours && Read(path) != before) Broken("a newer file was written to");
  return 0;
}
