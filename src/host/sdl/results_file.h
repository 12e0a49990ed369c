// The results kept between runs: one line a finished game in
// $XDG_DATA_HOME/tessaro/results.tsv (~/.local/share/tessaro/results.tsv
// when XDG_DATA_HOME is unset or not an absolute path), in the form of
// player/result_record.h under its header line.
//
// Nothing is lost and nothing stops the game:
//  - a line is written whole, in one write to the end of the file, and
//    flushed to the disk before the game goes on; a write that the disk cuts
//    short is taken back, so the file never ends in half a line;
//  - a file that is not one this program writes (damaged, cut short, or
//    another program's) is moved aside under a name of its own, with a
//    one-line note on standard error, and a new one is begun;
//  - a folder that cannot be written or a full disk gives one warning, the
//    first time, and the game plays on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/common/kept_files.h"
#include "player/result_record.h"

namespace host {

class ResultsFile {
 public:
  // Reads the file at `path` if there is one. Notes and warnings go to
  // `notes`.
  ResultsFile(std::filesystem::path path, std::ostream& notes);

  const std::vector<player::ResultRecord>& Records() const { return records_; }
  const std::filesystem::path& Path() const { return path_; }

  // Adds the record's line; false when it could not be kept.
  bool Append(const player::ResultRecord& record);

 private:
  void Load();
  void SetAside(const std::string& why);
  void Warn(const std::string& what);

  std::filesystem::path path_;
  std::ostream& notes_;
  std::vector<player::ResultRecord> records_;
  bool warned_ = false;
  // The file could not be read or set aside: writing to it could lose what
  // it holds.
  bool untouchable_ = false;
};

// Today's local date, YYYY-MM-DD.
std::string LocalDate();

}  // namespace host
