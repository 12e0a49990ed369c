/*
 * Opens and closes what a run keeps on disk: its recording, its results and the game kept from
 * before, and finds the clock of a script to replay. Troubles are told in one message and handed
 * back as a value: false, an exit status or an empty optional. A recording goes through Start,
 * WriteHeader and Finish in that order, and the last two let the run pass unchanged when none was
 * started.
 */
#include "host/common/run_files.h"

#include <cstdlib>
#include <iostream>
#include <variant>

#include "host/common/exit_status.h"
#include "host/common/host_error.h"
#include "host/common/kept_files.h"
#include "host/common/printable.h"

namespace host {

bool Recording::Start(const std::string& path) {
  try {
    file_.emplace(path);
  } catch (const HostIoError& error) {
    std::cerr << "tessaro: " << error.what() << "\n";
    return false;
  }
  // Made only once the file is open, so a set recorder_ means file_ is set too; WriteHeader relies
  // on this.
  recorder_.emplace(file_->Text());
  return true;
}

bool Recording::WriteHeader(uint32_t clock_cs, const Options& options) {
  if (!recorder_) return true;
  recorder_->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  recorder_->StartClock(clock_cs);
  try {
    file_->ThrowIfTextFailed();
  } catch (const HostIoError& error) {
    std::cerr << "tessaro: " << error.what() << "\n";
    return false;
  }
  return true;
}

// A failed close replaces whatever status the game ended with, even success, by kExitUsage.
int Recording::Finish(int status) {
  if (!file_) return status;
  try {
    file_->Close();
  } catch (const HostIoError& error) {
    std::cerr << "tessaro: " << error.what() << "; the game was not recorded\n";
    return kExitUsage;
  }
  return status;
}

std::optional<uint32_t> ReplayClock(const std::string& path, const ScriptHeader& header) {
  if (header.fault) {
    std::cerr << "tessaro: " << Printable(path) << ": " << header.fault->what()
              << "; give --clock to replay it\n";
    return std::nullopt;
  }
  if (!header.clock_cs) {
    std::cerr << "tessaro: " << Printable(path)
              << ": the script does not say which board it plays (no line such as"
                 " '# args: --clock HH:MM:SS.CC' before its first command); give --clock\n";
  }
  // Empty after the message above, so the caller gets nullopt in both failing cases.
  return header.clock_cs;
}

void OpenResults(const Options& options, std::optional<ResultsFile>& results) {
  if (options.noResults) return;
  const auto place = DefaultResultsPlace(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!place) {
    std::cerr << "tessaro: neither XDG_DATA_HOME nor HOME is set; results are not kept\n";
    return;
  }
  results.emplace(place->file, std::cerr, place->base);
}

OpenedKeptGame OpenKeptGame(const char* xdgStateHome, const char* home, std::ostream& errors) {
  OpenedKeptGame opened;
  const auto place = DefaultKeptGamePlace(xdgStateHome, home);
  if (!place) return opened;
  // Set before reading, so the caller has the file even when there is no game to offer.
  const KeptGameFile& file = opened.file.emplace(*place);
  std::string error;
  const auto text = file.Read(error);
  if (!text) {
    // No text and no error passes silently, with neither note nor offer.
    if (!error.empty()) {
      errors << "tessaro: " << Printable(file.Path().string()) << ": " << error << "\n";
      opened.note = player::RefusalNote("it cannot be read");
    }
    return opened;
  }
  auto kept = player::ParseKeptGame(*text, KeptGameProgramVersion());
  if (auto* why = std::get_if<std::string>(&kept)) {
    errors << "tessaro: " << Printable(file.Path().string())
           << ": the game kept there is not continued: " << Printable(*why) << "\n";
    opened.note = player::RefusalNote(Printable(*why));
    // Unlike a file that cannot be read, which stays, a refused game is removed.
    file.Remove();
    return opened;
  }
  opened.offer = std::get<player::KeptGame>(std::move(kept));
  return opened;
}

}  // namespace host
