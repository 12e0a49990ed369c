// The input script of the headless mode: one command a line.
//
// A script is read in full before the program starts, so that a malformed
// line is reported before anything runs, and then a line at a time while
// the program runs. A plain file (standard input too, when it is one) is
// read from the disk a second time, so a script of any length runs in the
// memory of one line. A script that can be read only once (a pipe, as the
// shell's <(...) or `|` gives, or a terminal) is held in memory as it is
// read, within the limits below: no temporary file, no second opening.
//
// Limits: a line holds at most kMaxScriptLine_bytes and a script at most
// kMaxScript_bytes (a recording of hours of play is a few megabytes), so
// that an endless pipe or a device such as /dev/zero named as the script
// is a script error, not a disk or memory filled. A UTF-8 byte-order mark
// before the first line is allowed. A shot or text dump that would write
// over the script itself, or over a file the program keeps, is refused with
// the other malformed lines.
//
// The comments before the first command are the script's header. The
// header of a recording, or of a won game written by --solve, names the
// clock its board was dealt at, so that a replay deals the same board: a
// recording's first line is the command that replays it ("# tessaro
// --headless --clock HH:MM:SS.CC ... --script FILE"), and a won game's
// options are in a line of their own ("# args: --clock HH:MM:SS.CC").
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/common/host_error.h"
#include "host/common/kept_files.h"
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

// What a script's header says of the run it records.
struct ScriptHeader {
  // The clock the board was dealt at; none when no header line names one.
  std::optional<uint32_t> clock_cs;
  // What is wrong with a header line that names a clock (a time of day that
  // is none, or a second clock unlike the first), and where.
  std::optional<ScriptError> fault;
};

// Notes what one comment line of a header says into `header`; a line that
// is no header line of this program's (any other comment) says nothing.
void ReadHeaderLine(std::string_view text, int line, ScriptHeader& header);

class ScriptReader {
 public:
  // Opens the script and checks every line; throws ScriptError or
  // HostIoError. A shot or text dump onto one of the `kept` files is a
  // malformed line.
  explicit ScriptReader(const std::string& path, const KeptFiles& kept = KeptFiles());
  // A script held in memory (a recording of the game so far), named `name`
  // in its messages and checked as a file is. Its shots and text dumps are
  // refused: it writes nothing.
  ScriptReader(const std::string& name, std::string text);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  const ScriptHeader& Header() const { return header_; }

  // The next command, in order; nothing once the script has ended.
  std::optional<ScriptCommand> Next();

 private:
  // The script's file, read a second time; none when it is held.
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  // The script as it was read, when it could be read only once.
  std::string held_;
  size_t heldAt_ = 0;
  ScriptHeader header_;
  std::string path_;
  int line_ = 0;
  uint64_t read_bytes_ = 0;
};

}  // namespace host
