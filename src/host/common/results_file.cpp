#include "host/common/results_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "host/common/local_date.h"

namespace host {

namespace fs = std::filesystem;

// An open file, closed when it goes (and with it the lock it holds).
class ResultsFile::Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

namespace {

// Enough of the file's start for any header; the file is read in chunks,
// and a line longer than kMaxLine_bytes (with its line end) is none this
// program writes, or a later version would, and is not held whole.
constexpr size_t kHeaderProbe_bytes = 16 * 1024;
constexpr size_t kChunk_bytes = 64 * 1024;
constexpr size_t kMaxLine_bytes = 4 * 1024;
// Tries at opening the file when other programs keep moving or replacing it.
constexpr int kOpenTries = 16;

// The quotes as characters: g++ 12 at -O3 takes "'" + a temporary string
// for an overlapping copy (-Wrestrict).
std::string Quoted(const fs::path& path) { return '\'' + path.string() + '\''; }

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

// A name beside the file that no other file has: the file's name, the moment
// it was set aside, and a number when that is taken too.
fs::path AsideName(const fs::path& path, int n) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path aside = path;
  std::string name = std::string(".damaged-") + stamp;
  // Appended, not "-" + a temporary: g++ 12 at -O3 takes that for an
  // overlapping copy (-Wrestrict).
  if (n > 1) name.append(1, '-').append(std::to_string(n));
  aside += name;
  return aside;
}

// The file the name stands for: a link to a file is followed, so that the
// file is mended or moved where it is and the link kept.
fs::path Target(const fs::path& path) {
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  return error ? path : target;
}

bool ReadAt(int fd, uint64_t offset, char* into, size_t size, size_t& got, int& error) {
  got = 0;
  while (got < size) {
    const ssize_t n = pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Bytes gathered and written in chunks; the first failure is kept.
class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) {}
  void Put(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kChunk_bytes) Flush();
  }
  bool Flush() {
    if (error_ == 0 && !WriteAll(fd_, buffer_, error_)) return false;
    buffer_.clear();
    return error_ == 0;
  }
  int Error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
};

// The lines of a file from an offset on, a chunk at a time. A line too long
// to be a result comes in pieces; the file's last bytes, with no line end
// after them, are a torn piece.
class LineStream {
 public:
  struct Piece {
    std::string_view text;  // with its line end, if any
    uint64_t lineAt = 0;    // where the line it belongs to begins
    bool whole = false;     // a line of its own, of a result's length
    bool first = true;      // the first piece of its line
    bool torn = false;      // the end of the file, not the end of a line
  };

  LineStream(int fd, uint64_t from) : fd_(fd), bufferAt_(from), buffer_(kChunk_bytes) {}

  bool Next(Piece& piece) {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const size_t pending = end_ - begin_;
      if (const void* newline = std::memchr(start, '\n', pending)) {
        const size_t length = static_cast<size_t>(static_cast<const char*>(newline) - start) + 1;
        piece = {std::string_view(start, length), inLong_ ? longAt_ : bufferAt_ + begin_,
                 !inLong_ && length <= kMaxLine_bytes, !inLong_, false};
        inLong_ = false;
        begin_ += length;
        return true;
      }
      if (pending > kMaxLine_bytes || (ended_ && pending > 0)) {
        if (!inLong_) longAt_ = bufferAt_ + begin_;
        piece = {std::string_view(start, pending), longAt_, false, !inLong_, ended_};
        inLong_ = !ended_;
        begin_ = end_;
        return true;
      }
      if (ended_ || error_ != 0) return false;
      std::memmove(buffer_.data(), start, pending);
      bufferAt_ += begin_;
      begin_ = 0;
      end_ = pending;
      size_t got = 0;
      if (!ReadAt(fd_, bufferAt_ + end_, buffer_.data() + end_, buffer_.size() - end_, got,
                  error_)) {
        return false;
      }
      if (got == 0) ended_ = true;
      end_ += got;
    }
  }

  int Error() const { return error_; }

 private:
  int fd_;
  uint64_t bufferAt_;  // where in the file buffer_[0] is
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  int error_ = 0;
  bool inLong_ = false;
  uint64_t longAt_ = 0;
};

enum class Kind {
  kEmpty,
  kCurrent,
  kOlder,
  kNewer,       // a later version whose lines begin with our columns
  kUnreadable,  // a later version whose lines this program cannot read
  kTornHeader,  // the start of our header and nothing else: a torn first write
  kForeign,     // no header of this program's
};

struct Header {
  Kind kind = Kind::kEmpty;
  int version = 0;
  uint64_t size = 0;  // the bytes it takes; the results follow
};

Header Classify(std::string_view start, bool whole) {
  if (start.empty()) return {Kind::kEmpty, 0, 0};
  const std::string ours = player::ResultsHeader();
  if (start.starts_with(ours)) return {Kind::kCurrent, player::kResultsVersion, ours.size()};
  if (whole && std::string_view(ours).starts_with(start)) {
    return {Kind::kTornHeader, 0, start.size()};
  }
  const size_t firstEnd = start.find('\n');
  if (firstEnd == std::string_view::npos) return {Kind::kForeign, 0, 0};
  const auto version =
      player::ResultsVersionOf(player::WithoutLineEnd(start.substr(0, firstEnd + 1)));
  if (!version) return {Kind::kForeign, 0, 0};
  if (*version == 1) return {Kind::kOlder, 1, firstEnd + 1};
  const size_t secondEnd = start.find('\n', firstEnd + 1);
  if (secondEnd == std::string_view::npos) {
    return {*version > player::kResultsVersion ? Kind::kUnreadable : Kind::kForeign, *version, 0};
  }
  const std::string_view columns =
      player::WithoutLineEnd(start.substr(firstEnd + 1, secondEnd - firstEnd));
  if (*version <= player::kResultsVersion) {
    if (columns != player::ResultColumns(*version)) return {Kind::kForeign, 0, 0};
    return {*version == player::kResultsVersion ? Kind::kCurrent : Kind::kOlder, *version,
            secondEnd + 1};
  }
  const bool oursFirst = columns.starts_with(player::kResultHeader) &&
                         (columns.size() == player::kResultHeader.size() ||
                          columns[player::kResultHeader.size()] == '\t');
  return {oursFirst ? Kind::kNewer : Kind::kUnreadable, *version, secondEnd + 1};
}

bool HeaderOf(int fd, Header& header, int& error) {
  std::string start(kHeaderProbe_bytes, '\0');
  size_t got = 0;
  if (!ReadAt(fd, 0, start.data(), start.size(), got, error)) return false;
  start.resize(got);
  header = Classify(start, got < kHeaderProbe_bytes);
  return true;
}

struct RowFacts {
  uint64_t bad = 0;                // lines that are not results, a torn one too
  std::optional<uint64_t> tornAt;  // where a torn last line begins
};

// Reads the lines after the header, giving each result to `reader`; `good`
// gets each result's line (with "\n" for its line end) and `aside` every
// other byte, when given.
bool ScanRows(int fd, const Header& header, ResultsReader& reader, RowFacts& facts, Writer* good,
              Writer* aside, int& error) {
  LineStream lines(fd, header.size);
  LineStream::Piece piece;
  while (lines.Next(piece)) {
    if (piece.whole) {
      if (const auto record = player::ParseResult(piece.text, header.version)) {
        reader.Take(*record);
        if (good != nullptr) {
          // A line of an older version is carried forward in this one's form.
          good->Put(header.version == player::kResultsVersion
                        ? player::WithoutLineEnd(piece.text)
                        : std::string_view(player::FormatResult(*record)));
          good->Put("\n");
        }
        continue;
      }
    }
    if (piece.torn) facts.tornAt = piece.lineAt;
    if (piece.first) ++facts.bad;
    if (aside != nullptr) aside->Put(piece.text);
  }
  error = lines.Error();
  return error == 0;
}

bool SameFile(int fd, const fs::path& path) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// A file the mending makes: removed again unless kept, however the mending
// ends.
class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() {
    if (fd_ < 0) return;
    close(fd_);
    if (!kept_) unlink(path_.c_str());
  }
  bool Create(const fs::path& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    path_ = path;
    return fd_ >= 0;
  }
  bool CreateTemporary(const fs::path& folder) {
    std::string name = (folder / ".tessaro-XXXXXX").string();
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    path_ = name;
    return fd_ >= 0;
  }
  void Keep() { kept_ = true; }
  int Fd() const { return fd_; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool kept_ = false;
};

class NoReader : public ResultsReader {
 public:
  void Begin() override {}
  void Take(const player::ResultRecord&) override {}
};

class BoardReader : public ResultsReader {
 public:
  explicit BoardReader(BoardHistory& history) : history_(history) {}
  void Begin() override { history_.best = {}; }
  void Take(const player::ResultRecord& record) override { history_.Add(record); }

 private:
  BoardHistory& history_;
};

class AllReader : public ResultsReader {
 public:
  void Begin() override { records.clear(); }
  void Take(const player::ResultRecord& record) override { records.push_back(record); }
  std::vector<player::ResultRecord> records;
};

std::string VersionText(int version) { return "results version " + std::to_string(version); }

}  // namespace

std::string LocalDate() {
  std::string why;
  if (const auto today = Today(why)) return player::FormatDate(*today);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::optional<int> BoardHistory::Best(int16_t gameMode) const {
  if (gameMode != 0 && gameMode != 1) return std::nullopt;
  return best[static_cast<size_t>(gameMode)];
}

void BoardHistory::Add(const player::ResultRecord& record) {
  if (record.outcome != player::Outcome::kWin || record.clock_cs != clock_cs ||
      (record.gameMode != 0 && record.gameMode != 1) || record.clicks <= 0) {
    return;
  }
  std::optional<int>& slot = best[static_cast<size_t>(record.gameMode)];
  if (!slot || record.clicks < *slot) slot = record.clicks;
}

ResultsFile::ResultsFile(fs::path path, std::ostream& notes, fs::path base)
    : path_(std::move(path)), base_(std::move(base)), notes_(notes) {}

void ResultsFile::Note(const std::string& what) {
  std::lock_guard lock(mutex_);
  notes_ << "tessaro: " << what << "\n";
}

void ResultsFile::Refuse(const std::string& what) {
  {
    std::lock_guard lock(mutex_);
    untouchable_ = true;
  }
  Warn(what);
}

void ResultsFile::Warn(const std::string& what) {
  std::lock_guard lock(mutex_);
  if (warned_) return;
  warned_ = true;
  notes_ << "tessaro: " << what << "; the game plays on without keeping results\n";
}

bool ResultsFile::Untouchable() {
  std::lock_guard lock(mutex_);
  return untouchable_;
}

BoardHistory ResultsFile::ReadBoard(uint32_t clock_cs) {
  BoardHistory history;
  history.clock_cs = clock_cs;
  BoardReader reader(history);
  Read(reader);
  return history;
}

std::vector<player::ResultRecord> ResultsFile::ReadAll() {
  AllReader reader;
  Read(reader);
  return std::move(reader.records);
}

void ResultsFile::Read(ResultsReader& reader) {
  reader.Begin();
  // Read without the lock, so that no one's append waits on a long history;
  // what looks in need of mending is looked at again under the lock, where
  // no append is half done.
  const int opened = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (opened < 0) {
    // Nothing kept yet (or a link to nothing, which the first append
    // names).
    if (errno != ENOENT) Refuse("cannot read " + Quoted(path_) + ": " + Reason(errno));
    return;
  }
  Descriptor fd(opened);
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    Refuse(Quoted(path_) + " is not a file");
    return;
  }
  Header header;
  int error = 0;
  if (!HeaderOf(fd.Get(), header, error)) {
    Refuse("cannot read " + Quoted(path_) + ": " + Reason(error));
    return;
  }
  switch (header.kind) {
    case Kind::kEmpty:
      return;
    case Kind::kUnreadable:
      Refuse(Quoted(path_) + " was written by a newer tessaro (" + VersionText(header.version) +
             ") in a form this one cannot read; it is left as it is");
      return;
    case Kind::kNewer:
    case Kind::kCurrent:
    case Kind::kOlder: {
      RowFacts facts;
      if (!ScanRows(fd.Get(), header, reader, facts, nullptr, nullptr, error)) {
        Refuse("cannot read " + Quoted(path_) + ": " + Reason(error));
        return;
      }
      if (header.kind == Kind::kNewer) {
        Refuse(Quoted(path_) + " was written by a newer tessaro (" + VersionText(header.version) +
               "); its results are read and it is left as it is");
        return;
      }
      if (facts.bad == 0 && header.kind == Kind::kCurrent) return;
      break;
    }
    case Kind::kTornHeader:
    case Kind::kForeign:
      break;
  }
  // What was read stands when the file cannot be mended.
  if (Untouchable()) return;
  for (int tries = 0; tries < kOpenTries; ++tries) {
    bool gone = false;
    auto locked = OpenLocked(false, gone);
    if (!locked) {
      if (gone) reader.Begin();
      return;
    }
    if (Mend(*locked, reader)) return;
  }
}

std::optional<ResultsFile::Descriptor> ResultsFile::OpenLocked(bool create, bool& gone) {
  for (int tries = 0; tries < kOpenTries; ++tries) {
    int opened = open(path_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (opened < 0 && errno == ENOENT && create) {
      // Made here only when nothing has the name: a link to nothing is not
      // followed to make the file it names.
      opened = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (opened < 0 && errno == EEXIST) {
        struct stat link {};
        struct stat target {};
        if (lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
            stat(path_.c_str(), &target) != 0) {
          Warn(Quoted(path_) + " is a link to a file that is not there");
          return std::nullopt;
        }
        continue;  // made by another program just now
      }
    }
    if (opened < 0) {
      if (errno == ENOENT && !create) {
        gone = true;
      } else {
        Warn("cannot write " + Quoted(path_) + ": " + Reason(errno));
      }
      return std::nullopt;
    }
    Descriptor fd(opened);
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      Refuse(Quoted(path_) + " is not a file");
      return std::nullopt;
    }
    while (flock(fd.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        Warn("cannot lock " + Quoted(path_) + ": " + Reason(errno));
        return std::nullopt;
      }
    }
    // Another program may have moved or replaced the file while this one
    // waited for the lock: the lock is then on a file no one keeps.
    if (SameFile(fd.Get(), path_)) return fd;
  }
  Warn(Quoted(path_) + " keeps being replaced");
  return std::nullopt;
}

void ResultsFile::MoveAside(const std::string& why) {
  const fs::path target = Target(path_);
  for (int n = 1; n < 100; ++n) {
    const fs::path aside = AsideName(target, n);
    // A name no file has, taken in one step, so that two programs never move
    // theirs onto the same one.
    if (link(target.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (unlink(target.c_str()) != 0) {
      const int error = errno;
      unlink(aside.c_str());
      Refuse(Quoted(path_) + " is damaged (" + why +
             ") and cannot be moved aside: " + Reason(error));
      return;
    }
    Note(Quoted(path_) + " was damaged (" + why + "); moved it to " + Quoted(aside) +
         " and began a new one");
    return;
  }
  // A folder that holds no hard links: a plain rename.
  const fs::path aside = AsideName(target, 1);
  std::error_code error;
  if (!fs::exists(aside, error)) fs::rename(target, aside, error);
  if (error || fs::exists(target)) {
    Refuse(Quoted(path_) + " is damaged (" + why + ") and cannot be moved aside" +
           (error ? ": " + error.message() : ""));
    return;
  }
  Note(Quoted(path_) + " was damaged (" + why + "); moved it to " + Quoted(aside) +
       " and began a new one");
}

bool ResultsFile::Mend(Descriptor& fd, ResultsReader& reader) {
  reader.Begin();
  Header header;
  int error = 0;
  if (!HeaderOf(fd.Get(), header, error)) {
    Refuse("cannot read " + Quoted(path_) + ": " + Reason(error));
    return true;
  }
  switch (header.kind) {
    case Kind::kEmpty:
      return true;
    case Kind::kTornHeader:
      // The start of a header and no result: what the first write left.
      if (ftruncate(fd.Get(), 0) != 0 || fsync(fd.Get()) != 0) {
        Refuse("cannot mend " + Quoted(path_) + ": " + Reason(errno));
      }
      return true;
    case Kind::kForeign:
      MoveAside("its first line is not the header this program writes");
      return false;
    case Kind::kUnreadable:
    case Kind::kNewer:
      // A newer program's to mend; reading and appending say so.
      return true;
    case Kind::kCurrent:
    case Kind::kOlder:
      break;
  }
  RowFacts facts;
  if (!ScanRows(fd.Get(), header, reader, facts, nullptr, nullptr, error)) {
    Refuse("cannot read " + Quoted(path_) + ": " + Reason(error));
    return true;
  }
  if (header.kind == Kind::kCurrent && facts.bad == 0) return true;

  const fs::path target = Target(path_);
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0) {
    Refuse("cannot mend " + Quoted(path_) + ": " + Reason(errno));
    return true;
  }
  // What is not a result goes to a file of its own beside it.
  ScratchFile aside;
  const auto openAside = [&]() -> bool {
    for (int n = 1; n < 100; ++n) {
      if (aside.Create(AsideName(target, n))) return true;
      if (errno != EEXIST) break;
    }
    return false;
  };

  if (header.kind == Kind::kCurrent && facts.bad == 1 && facts.tornAt) {
    // Only a torn last line: it goes aside and the file is cut to the line
    // before it. No one else writes while the lock is held.
    const uint64_t tornAt = *facts.tornAt;
    if (!openAside()) {
      Refuse("cannot keep the torn last line of " + Quoted(path_) + " aside: " + Reason(errno));
      return true;
    }
    Writer copy(aside.Fd());
    std::vector<char> chunk(kChunk_bytes);
    bool copied = true;
    for (uint64_t at = tornAt; at < static_cast<uint64_t>(info.st_size);) {
      size_t got = 0;
      if (!ReadAt(fd.Get(), at, chunk.data(), chunk.size(), got, error) || got == 0) {
        copied = false;
        break;
      }
      copy.Put(std::string_view(chunk.data(), got));
      at += got;
    }
    if (!copied || !copy.Flush() || fsync(aside.Fd()) != 0 ||
        ftruncate(fd.Get(), static_cast<off_t>(tornAt)) != 0 || fsync(fd.Get()) != 0) {
      Refuse("cannot mend " + Quoted(path_) + ": " + Reason(error != 0 ? error : errno));
      return true;
    }
    aside.Keep();
    Note(Quoted(path_) + ": its last line was cut short; moved it to " + Quoted(aside.Path()) +
         " and kept the rest");
    return true;
  }

  // Lines that are not results, or an older version to carry forward: the
  // good lines go to a new file under this version's header, which takes the
  // file's place in one rename.
  ScratchFile mended;
  if (!mended.CreateTemporary(target.parent_path())) {
    Refuse("cannot mend " + Quoted(path_) + ": " + Reason(errno));
    return true;
  }
  if (facts.bad > 0 && !openAside()) {
    Refuse("cannot keep the damaged lines of " + Quoted(path_) + " aside: " + Reason(errno));
    return true;
  }
  Writer good(mended.Fd());
  std::optional<Writer> bad;
  if (aside.Fd() >= 0) bad.emplace(aside.Fd());
  good.Put(player::ResultsHeader());
  reader.Begin();
  RowFacts again;
  bool done = ScanRows(fd.Get(), header, reader, again, &good, bad ? &*bad : nullptr, error);
  if (!done) errno = error;
  done = done && good.Flush() && (!bad || bad->Flush()) &&
         (aside.Fd() < 0 || fsync(aside.Fd()) == 0) &&
         fchmod(mended.Fd(), info.st_mode & 07777) == 0 && fsync(mended.Fd()) == 0 &&
         rename(mended.Path().c_str(), target.c_str()) == 0;
  if (!done) {
    const int why = good.Error() != 0 ? good.Error() : errno;
    Refuse("cannot mend " + Quoted(path_) + ": " + Reason(why));
    return true;
  }
  mended.Keep();
  aside.Keep();
  if (again.bad > 0) {
    const uint64_t lines = again.bad;
    Note(Quoted(path_) + ": " + std::to_string(lines) + (lines == 1 ? " line was" : " lines were") +
         " not results; moved " + (lines == 1 ? "it" : "them") + " to " + Quoted(aside.Path()) +
         " and kept the rest");
  }
  return true;
}

bool ResultsFile::Append(const player::ResultRecord& record) {
  if (Untouchable()) return false;
  if (!player::Writable(record)) {
    Warn("a result out of the file's ranges");
    return false;
  }
  std::error_code error;
  if (!base_.empty() && !fs::is_directory(base_, error)) {
    Warn(Quoted(base_) + " is not there");
    return false;
  }
  fs::create_directories(path_.parent_path(), error);
  if (error) {
    Warn("cannot make " + Quoted(path_.parent_path()) + ": " + error.message());
    return false;
  }
  const std::string line = player::FormatResult(record) + "\n";
  for (int tries = 0; tries < kOpenTries; ++tries) {
    bool gone = false;
    auto fd = OpenLocked(true, gone);
    if (!fd) return false;
    Header header;
    int readError = 0;
    if (!HeaderOf(fd->Get(), header, readError)) {
      Refuse("cannot read " + Quoted(path_) + ": " + Reason(readError));
      return false;
    }
    struct stat info {};
    if (fstat(fd->Get(), &info) != 0) {
      Warn("cannot write " + Quoted(path_) + ": " + Reason(errno));
      return false;
    }
    std::string text;
    if (header.kind == Kind::kEmpty) {
      text = player::ResultsHeader() + line;
    } else if (header.kind == Kind::kNewer || header.kind == Kind::kUnreadable) {
      Refuse(Quoted(path_) + " was written by a newer tessaro (" + VersionText(header.version) +
             "); it is left as it is");
      return false;
    } else {
      char last = '\n';
      size_t got = 0;
      if (header.kind == Kind::kCurrent &&
          !ReadAt(fd->Get(), static_cast<uint64_t>(info.st_size) - 1, &last, 1, got, readError)) {
        Refuse("cannot read " + Quoted(path_) + ": " + Reason(readError));
        return false;
      }
      if (header.kind != Kind::kCurrent || last != '\n') {
        NoReader none;
        Mend(*fd, none);
        if (Untouchable()) return false;
        continue;
      }
      text = line;
    }
    int writeError = 0;
    if (!WriteAll(fd->Get(), text, writeError)) {
      // Half a line would damage the file: take back what went in. The size
      // was taken under the lock, so nothing but this write is cut.
      std::string why = Reason(writeError);
      if (ftruncate(fd->Get(), info.st_size) != 0) why += " (and could not undo it)";
      Warn("cannot write " + Quoted(path_) + ": " + why);
      return false;
    }
    if (fsync(fd->Get()) != 0) {
      Warn("cannot write " + Quoted(path_) + ": " + Reason(errno));
      return false;
    }
    return true;
  }
  Warn(Quoted(path_) + " keeps being replaced");
  return false;
}

}  // namespace host
