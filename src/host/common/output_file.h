// A file the program writes whole, or leaves as it was.
//
// Everything goes to a temporary file in the same folder, which takes the
// file's name (one rename, which the system makes at once) only when all of
// it is written and on the disk. Should the writing fail part way (a full
// disk, a limit on file size) or a signal end the program, the temporary
// file is removed and a file of that name keeps what it held before: no
// half picture, half dump or half recording is ever left for someone to
// trust. A device or a pipe named as the output (/dev/null, /dev/stdout) is
// written straight, as there is nothing to rename.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace host {

class OutputFile {
 public:
  // Creates the temporary file; throws HostIoError naming the path and the
  // reason when it cannot.
  explicit OutputFile(const std::string& path);
  // Removes the temporary file unless Close() has succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return path_; }
  std::FILE* Stream() const { return file_; }
  void Write(std::string_view bytes);
  // The same file as a stream for text written bit by bit. A failed write
  // sets the stream's badbit and keeps the reason for Close().
  std::ostream& Text();
  // Throws HostIoError, the temporary file removed, once a write to Text()
  // has failed.
  void ThrowIfTextFailed();
  // Flushes the file to the disk and gives it its name; throws HostIoError,
  // the temporary file removed, on failure.
  void Close();
  // Removes the temporary file and throws HostIoError with the reason errno
  // gives.
  [[noreturn]] void Fail(int error);

 private:
  class Buffer;
  void Discard();

  std::string path_;
  std::string target_;     // the file to replace: `path_`, symbolic links followed
  std::string temporary_;  // empty when writing straight to a device or pipe
  int pendingSlot_ = -1;
  std::FILE* file_ = nullptr;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> text_;
};

// Removes every temporary file still being written. Safe in a signal
// handler: it only unlinks.
void RemovePendingOutputs() noexcept;

}  // namespace host
