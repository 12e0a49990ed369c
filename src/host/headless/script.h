// The input script of the headless mode: one command a line.
//
// A script is read twice: once in full before the program starts, so that a
// malformed line is reported before anything runs, and once more, a line at
// a time, while the program runs. A script of any length therefore runs in
// the memory of one line. Standard input, or a script that is not a plain
// file (a pipe, as the shell's <(...) gives), is kept in an unnamed
// temporary file during the first reading so that it can be read the second
// time.
//
// Limits: a line holds at most kMaxScriptLine_bytes and a script at most
// kMaxScript_bytes (a recording of hours of play is a few megabytes), so
// that an endless pipe or a device such as /dev/zero named as the script
// is a script error, not a disk or memory filled. A UTF-8 byte-order mark
// before the first line is allowed. A shot or text dump that would write
// over the script itself is refused with the other malformed lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/common/host_error.h"
#include "pc/key_codes.h"

namespace host {

inline constexpr size_t kMaxScriptLine_bytes = 8192;
inline constexpr uint64_t kMaxScript_bytes = 64ull * 1024 * 1024;

struct ScriptCommand {
  enum class Kind { kWait, kTicks, kSettle, kKey, kMove, kPress, kRelease, kClick, kShot, kText };
  Kind kind = Kind::kSettle;
  int line = 0;
  uint64_t amount = 0;  // milliseconds for wait, ticks for ticks
  pc::KeyPress key{};
  int x = 0;
  int y = 0;
  uint16_t button = 1;
  std::string path;
};

// A malformed line, or a command that failed while the program ran.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("script line " + std::to_string(line) + ": " + message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// One line of a script: nothing for a blank line or a comment.
std::optional<ScriptCommand> ParseScriptLine(std::string_view text, int line);

class ScriptReader {
 public:
  // Opens the script and checks every line; throws ScriptError or HostIoError.
  explicit ScriptReader(const std::string& path);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // The next command, in order; nothing once the script has ended.
  std::optional<ScriptCommand> Next();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int line_ = 0;
  uint64_t read_bytes_ = 0;
};

}  // namespace host
