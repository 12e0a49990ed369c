/*
 * Loads the results already on disk and appends new ones. Load takes the whole file or nothing: a
 * missing or empty file is a fresh start, a malformed one is renamed by SetAside, and one that
 * cannot be examined, opened or moved sets untouchable_, which makes Append refuse from then on.
 * Append adds a record to records_ only after AppendWhole reports success, so the list in memory
 * does not run ahead of the file.
 */
#include "host/sdl/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace host {

namespace {

namespace fs = std::filesystem;

// The quotes as characters: g++ 12 at -O3 takes "'" + a temporary string
// for an overlapping copy (-Wrestrict).
std::string Quoted(const fs::path& path) { return '\'' + path.string() + '\''; }

// A name beside the file that no other file has: the file's name, the moment
// it was set aside, and a number when that is taken too.
fs::path AsideName(const fs::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path aside = path;
  // += joins without a separator, so the new name stays in the same folder; /= would make a path
  // below the file.
  aside += std::string(".damaged-") + stamp;
  std::error_code error;
  // Counting starts at 2: a second file set aside within the same second ends in "-2".
  for (int n = 2; fs::exists(aside, error); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

// Writes all of `text` at the end of the file, or none of it.
bool AppendWhole(int fd, const std::string& text, std::string& reason) {
  // The size to go back to if a write fails partway.
  struct stat before {};
  if (fstat(fd, &before) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, or the loop could repeat without progress. The reason is taken
    // before ftruncate can change errno.
    if (n <= 0) {
      reason = n < 0 ? std::strerror(errno) : "nothing written";
      // Half a line would damage the file: take back what went in.
      if (done > 0 && ftruncate(fd, before.st_size) != 0) reason += " (and could not undo it)";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

ResultsFile::ResultsFile(fs::path path, std::ostream& notes)
    : path_(std::move(path)), notes_(notes) {
  Load();
}

void ResultsFile::Warn(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  notes_ << "tessaro: " << what << "; the game plays on without keeping results\n";
}

void ResultsFile::Load() {
  std::error_code error;
  const fs::file_status status = fs::status(path_, error);
  // Tested before the error code, which can be set for a missing file as well.
  if (status.type() == fs::file_type::not_found) return;
  if (error) {
    untouchable_ = true;
    Warn("cannot look at " + Quoted(path_) + ": " + error.message());
    return;
  }
  if (status.type() != fs::file_type::regular) {
    untouchable_ = true;
    Warn(Quoted(path_) + " is not a file");
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    untouchable_ = true;
    Warn("cannot read " + Quoted(path_) + ": " + std::strerror(errno));
    return;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    untouchable_ = true;
    Warn("cannot read " + Quoted(path_));
    return;
  }
  // An empty file is not damaged: Append writes the header when it finds size 0.
  if (text.empty()) return;
  // The loop below depends on this as well: with a newline at the very end, its find cannot fail.
  if (text.back() != '\n') {
    SetAside("its last line is cut short");
    return;
  }
  size_t start = 0;
  int line = 0;
  std::vector<player::ResultRecord> records;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view row(text.data() + start, end - start);
    ++line;
    if (line == 1) {
      if (row != player::kResultHeader) {
        SetAside("its first line is not the header this program writes");
        return;
      }
    } else {
      auto record = player::ParseResult(row);
      if (!record) {
        SetAside("line " + std::to_string(line) + " is not a result");
        return;
      }
      records.push_back(std::move(*record));
    }
    start = end + 1;
  }
  records_ = std::move(records);
}

void ResultsFile::SetAside(const std::string& why) {
  // The name has to be free, because rename replaces an existing file.
  const fs::path aside = AsideName(path_);
  std::error_code error;
  fs::rename(path_, aside, error);
  if (error) {
    // The damaged file is still in place, and Append must not add to it.
    untouchable_ = true;
    Warn(Quoted(path_) + " is damaged (" + why + ") and cannot be moved aside: " + error.message());
    return;
  }
  // Goes straight to notes_ and leaves warned_ unset, so a later failure to write is still
  // reported.
  notes_ << "tessaro: " << Quoted(path_) << " was damaged (" << why << "); moved it to "
         << Quoted(aside) << " and began a new one\n";
}

bool ResultsFile::Append(const player::ResultRecord& record) {
  if (untouchable_) return false;
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  if (error) {
    Warn("cannot make " + Quoted(path_.parent_path()) + ": " + error.message());
    return false;
  }
  const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Warn("cannot write " + Quoted(path_) + ": " + std::strerror(errno));
    return false;
  }
  struct stat info {};
  std::string text;
  // Header and first record travel in one text, so taking back a partial write removes both and
  // the next attempt begins with the header again.
  if (fstat(fd, &info) == 0 && info.st_size == 0) {
    text = std::string(player::kResultHeader) + "\n";
  }
  text += player::FormatResult(record) + "\n";
  std::string reason;
  const bool written = AppendWhole(fd, text, reason);
  close(fd);
  // untouchable_ stays as it was, so the next result is tried again, though Warn is silent by
  // then.
  if (!written) {
    Warn("cannot write " + Quoted(path_) + ": " + reason);
    return false;
  }
  records_.push_back(record);
  return true;
}

}  // namespace host
