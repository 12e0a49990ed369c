#include "host/common/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/common/host_error.h"

namespace host {

namespace {

[[noreturn]] void Throw(const std::string& path, int error) {
  throw HostIoError("cannot write '" + path + "': " + std::strerror(error != 0 ? error : EIO));
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) Throw(path_, errno);
  struct stat status {};
  plain_ = fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

void OutputFile::Close() {
  std::FILE* file = file_;
  file_ = nullptr;
  bool failed = std::fflush(file) != 0;
  int error = errno;
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (failed) Fail(error);
  plain_ = false;
}

void OutputFile::Fail(int error) {
  Discard();
  Throw(path_, error);
}

void OutputFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (plain_) {
    std::remove(path_.c_str());
    plain_ = false;
  }
}

}  // namespace host
