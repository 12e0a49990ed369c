#include "host/common/output_file.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <streambuf>

#include "host/common/host_error.h"
#include "host/common/printable.h"
#include "host/common/stale_outputs.h"

namespace host {

namespace {

[[noreturn]] void Throw(const std::string& path, int error) {
  throw HostIoError("cannot write '" + Printable(path) +
                    "': " + std::strerror(error != 0 ? error : EIO));
}

// The temporary files being written, where a signal handler can find them:
// plain arrays, changed only while the signals that end the program are
// blocked, so that the handler never sees one half written.
constexpr int kPendingSlots = 8;
char pendingPaths[kPendingSlots][PATH_MAX];
volatile sig_atomic_t pendingUsed[kPendingSlots];

// Blocks SIGINT, SIGTERM and SIGHUP while it lives.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, &was_);
  }
  ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &was_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t was_;
};

// The permissions a new file gets: 0666 less the umask, as fopen gives.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void RemovePendingOutputs() noexcept {
  for (int slot = 0; slot < kPendingSlots; ++slot) {
    if (pendingUsed[slot] != 0) unlink(pendingPaths[slot]);
  }
}

// Text written into the file, keeping the reason of the first failure.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(std::FILE* file) : file_(file) {}
  int Error() const { return error_; }
  // The file is closed: whatever comes later is refused.
  void Detach() {
    file_ = nullptr;
    if (error_ == 0) error_ = EBADF;
  }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (error_ != 0 || file_ == nullptr) return 0;
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), file_);
    if (written != static_cast<size_t>(count)) Failed();
    return static_cast<std::streamsize>(written);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override {
    if (error_ == 0 && std::fflush(file_) != 0) Failed();
    return error_ == 0 ? 0 : -1;
  }

 private:
  void Failed() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  }

  std::FILE* file_;
  int error_ = 0;
};

OutputFile::OutputFile(const std::string& path) : path_(path), target_(path) {
  struct stat status {};
  mode_t mode = 0;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) Throw(path_, EISDIR);
    // /dev/stdout and its kin name an open file, maybe a plain one the shell
    // redirected to: written straight, as the user meant.
    const bool named = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    if (!S_ISREG(status.st_mode) || named) {
      // A device or a pipe: written as it is.
      file_ = std::fopen(path.c_str(), "wb");
      if (file_ == nullptr) Throw(path_, errno);
      return;
    }
    mode = status.st_mode & 07777;
    struct stat link {};
    // The file a symbolic link names is replaced, not the link.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char resolved[PATH_MAX];
      if (realpath(path.c_str(), resolved) == nullptr) Throw(path_, errno);
      target_ = resolved;
    }
  } else if (errno == ENOENT) {
    mode = NewFileMode();
  } else {
    Throw(path_, errno);
  }

  // Named for this process, so that a later run can tell it from the
  // leftovers of a killed one, which go now (host/common/stale_outputs.h).
  const std::string folder = FolderOf(target_);
  RemoveStaleTemporaries(folder);
  std::string name = folder + "/" + TemporaryPrefix() + "XXXXXX";
  if (name.size() >= PATH_MAX) Throw(path_, ENAMETOOLONG);
  int descriptor = -1;
  {
    const EndingSignalsBlocked blocked;
    for (int slot = 0; slot < kPendingSlots && pendingSlot_ < 0; ++slot) {
      if (pendingUsed[slot] == 0) pendingSlot_ = slot;
    }
    if (pendingSlot_ < 0) Throw(path_, EMFILE);
    descriptor = mkstemp(name.data());
    if (descriptor < 0) {
      const int error = errno;
      pendingSlot_ = -1;
      Throw(path_, error);
    }
    std::memcpy(pendingPaths[pendingSlot_], name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pendingUsed[pendingSlot_] = 1;
  }
  temporary_ = name;
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    close(descriptor);
    Fail(error);
  }
  if (fchmod(descriptor, mode) != 0) Fail(errno);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

std::ostream& OutputFile::Text() {
  if (!text_) {
    buffer_ = std::make_unique<Buffer>(file_);
    text_ = std::make_unique<std::ostream>(buffer_.get());
  }
  return *text_;
}

void OutputFile::ThrowIfTextFailed() {
  if (buffer_ && buffer_->Error() != 0) Fail(buffer_->Error());
}

void OutputFile::Close() {
  if (text_) text_->flush();
  ThrowIfTextFailed();
  std::FILE* file = file_;
  file_ = nullptr;
  if (buffer_) buffer_->Detach();
  int error = 0;
  if (std::fflush(file) != 0) error = errno;
  // On the disk before it takes the name, or a crash could leave the name
  // on an empty file.
  if (error == 0 && !temporary_.empty() && fsync(fileno(file)) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error != 0) Fail(error);
  if (temporary_.empty()) return;

  const EndingSignalsBlocked blocked;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  pendingUsed[pendingSlot_] = 0;
  pendingSlot_ = -1;
  temporary_.clear();
}

void OutputFile::Fail(int error) {
  Discard();
  Throw(path_, error);
}

void OutputFile::Discard() {
  if (buffer_) buffer_->Detach();
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    const EndingSignalsBlocked blocked;
    unlink(temporary_.c_str());
    if (pendingSlot_ >= 0) pendingUsed[pendingSlot_] = 0;
    pendingSlot_ = -1;
    temporary_.clear();
  }
}

}  // namespace host
