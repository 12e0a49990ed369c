// The results kept between runs: one line a finished game in
// $XDG_DATA_HOME/tessaro/results.tsv (~/.local/share/tessaro/results.tsv
// when XDG_DATA_HOME is unset or not an absolute path), in the form of
// player/result_record.h under its header.
//
// Nothing is lost and nothing stops the game:
//  - any number of programs may append at once: each holds the file's lock
//    (flock) while it looks at the header and writes its line, so a file
//    gets one header and whole lines in the order they were kept;
//  - a line is written whole, in one write to the end of the file, and
//    flushed to the disk before the game goes on; a write that the disk cuts
//    short is taken back to the size the file had under the lock, so no one
//    else's line is ever cut;
//  - every good line is kept. A torn last line (a crash in the middle of an
//    append) and lines that are not results are moved to a file of their own
//    beside it (results.tsv.damaged-DATE-TIME) with a one-line note; a file
//    whose first line is no header of this program's is moved there whole;
//  - a file of an older version is read and carried forward to this one; a
//    file of a newer version is read (the columns this program knows) and
//    left as it is, and this program's results are then not kept in it;
//  - the file is read a line at a time, for what the window shows (the best
//    on one board), in memory that does not grow with the history;
//  - a folder that cannot be written, a full disk, a link to nothing or a
//    home folder that is not there gives one warning, the first time, and
//    the game plays on. The program never makes the home folder, and never
//    makes the file a dangling link names.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/common/kept_files.h"
#include "player/result_record.h"

namespace host {

// What a reading gathers from the results. A reading that finds the file in
// need of mending reads it again as it mends it: Begin() starts each pass.
class ResultsReader {
 public:
  virtual ~ResultsReader() = default;
  virtual void Begin() = 0;
  virtual void Take(const player::ResultRecord& record) = 0;
};

// Thrown from a StoppableReading once it is told to stop.
struct ReadingStopped {};

// A reading that a worker's thread gives up once `stop` is set: the next
// record throws ReadingStopped. `begin` starts each pass; `take` is given
// each record.
class StoppableReading : public ResultsReader {
 public:
  StoppableReading(const std::atomic<bool>& stop, std::function<void()> begin,
                   std::function<void(const player::ResultRecord&)> take)
      : stop_(stop), begin_(std::move(begin)), take_(std::move(take)) {}
  void Begin() override { begin_(); }
  void Take(const player::ResultRecord& record) override {
    if (stop_) throw ReadingStopped{};
    take_(record);
  }

 private:
  const std::atomic<bool>& stop_;
  std::function<void()> begin_;
  std::function<void(const player::ResultRecord&)> take_;
};

// What the window shows of the results on one board.
struct BoardHistory {
  uint32_t clock_cs = 0;
  // The fewest clicks of a win, by game mode (0 hard, 1 normal).
  std::array<std::optional<int>, 2> best;

  std::optional<int> Best(int16_t gameMode) const;
  // Counts a record when it is of this board.
  void Add(const player::ResultRecord& record);
};

class ResultsFile {
 public:
  // Nothing is read or written until asked. Notes and warnings go to
  // `notes`.
  ResultsFile(std::filesystem::path path, std::ostream& notes, std::filesystem::path base = {});

  const std::filesystem::path& Path() const { return path_; }

  // Reads every result, mending the file first when it needs it (see
  // above). Reading and appending may be called from different threads.
  void Read(ResultsReader& reader);
  BoardHistory ReadBoard(uint32_t clock_cs);
  // Every result: for tests and small files only, as it holds them all.
  std::vector<player::ResultRecord> ReadAll();

  // Adds the record's line; false when it could not be kept.
  bool Append(const player::ResultRecord& record);

 private:
  class Descriptor;
  // Opens the file for writing and takes its lock; none (with a warning, or
  // `gone` set when there is no file) when it cannot.
  std::optional<Descriptor> OpenLocked(bool create, bool& gone);
  // With the lock held: mends the file as the reading found it (see above),
  // reading it again into `reader`. False when the file it had open is no
  // longer the file of that name (moved aside, or replaced).
  bool Mend(Descriptor& fd, ResultsReader& reader);
  void MoveAside(const std::string& why);
  std::optional<std::filesystem::path> KeepAside(const std::string& bytes);
  void Note(const std::string& what);
  // Once a run: the first warning of the file's troubles.
  void Warn(const std::string& what);
  // Warns, and neither mends nor writes the file from then on.
  void Refuse(const std::string& what);
  bool Untouchable();

  std::filesystem::path path_;
  std::filesystem::path base_;
  std::ostream& notes_;
  // The notes and the flags below, shared by the reading and the writing
  // threads.
  std::mutex mutex_;
  bool warned_ = false;
  // The file could not be read or mended, or is of a newer version: writing
  // to it could lose what it holds.
  bool untouchable_ = false;
};

// Today's local date, YYYY-MM-DD: the date TESSARO_TODAY gives when it is
// one (host/common/local_date.h), else the system's.
std::string LocalDate();

}  // namespace host
