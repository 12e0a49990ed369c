// A file the program writes whole or not at all. Should the writing fail
// part way (a full disk, a limit on file size), what was written is removed,
// so that no half picture or half dump is left for someone to trust. Only a
// plain file is removed: a device or a pipe named as the output is left as
// it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace host {

class OutputFile {
 public:
  // Creates or truncates the file; throws HostIoError naming the path and
  // the reason when it cannot.
  explicit OutputFile(const std::string& path);
  // Removes the file unless Close() has succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Stream() const { return file_; }
  void Write(std::string_view bytes);
  // Flushes and closes; throws HostIoError, the file removed, on failure.
  void Close();
  // Removes the file and throws HostIoError with the reason errno gives.
  [[noreturn]] void Fail(int error);

 private:
  void Discard();

  std::string path_;
  std::FILE* file_ = nullptr;
  bool plain_ = false;
};

}  // namespace host
