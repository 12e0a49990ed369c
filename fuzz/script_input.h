// A script as bytes, read both ways the headless host reads one: line by
// line through ParseScriptLine, and whole through a ScriptReader on a file.
// Both must agree, and every command must hold values the host can run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/script.h"
#include "pc/video_adapter.h"

namespace checked {

class ScriptBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void CheckCommand(const host::ScriptCommand& command, int line) {
  using Kind = host::ScriptCommand::Kind;
  const auto fail = [line](const std::string& what) {
    throw ScriptBroken("line " + std::to_string(line) + ": " + what);
  };
  if (command.line != line) fail("command numbered " + std::to_string(command.line));
  switch (command.kind) {
    case Kind::kWait:
      if (command.amount > 24ull * 60 * 60 * 1000) fail("a wait longer than a day");
      break;
    case Kind::kTicks:
      if (command.amount > 0x1800B0) fail("more ticks than a BIOS day");
      break;
    case Kind::kMove:
    case Kind::kClick:
      if (command.x < 0 || command.x >= pc::kGraphicsWidth || command.y < 0 ||
          command.y >= pc::kGraphicsHeight) {
        fail("a point off the screen");
      }
      [[fallthrough]];
    case Kind::kPress:
    case Kind::kRelease:
      if (command.button != 1 && command.button != 2 && command.button != 4) fail("no such button");
      break;
    case Kind::kShot:
    case Kind::kText:
      if (command.path.empty() || command.path.front() == ' ' || command.path.back() == ' ') {
        fail("path '" + command.path + "'");
      }
      break;
    case Kind::kSettle:
    case Kind::kKey:
      break;
  }
}

// A file of its own for the reader, made once a process.
inline const std::string& ScratchScriptPath() {
  static const std::string path = [] {
    std::string name = "/tmp/tessaro-fuzz-script-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) std::abort();
    close(fd);
    return name;
  }();
  return path;
}

// Throws ScriptBroken when the two readings disagree or a command is unfit.
inline void ReadScriptBytes(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<host::ScriptCommand> commands;
  bool wellFormed = true;
  int line = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    std::string_view lineText = text.substr(start, end - start);
    // The reader lets a byte-order mark before the first line through, and
    // takes no line past its limit.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (line == 1 && lineText.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      lineText.remove_prefix(kByteOrderMark.size());
    }
    if (end - start > host::kMaxScriptLine_bytes) wellFormed = false;
    try {
      if (auto command = host::ParseScriptLine(lineText, line)) {
        CheckCommand(*command, line);
        commands.push_back(*command);
      }
    } catch (const host::ScriptError& error) {
      if (error.Line() != line)
        throw ScriptBroken("an error of line " + std::to_string(error.Line()));
      wellFormed = false;
    }
    start = end + 1;
  }

  const std::string& path = ScratchScriptPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  try {
    host::ScriptReader reader(path);
    if (!wellFormed) throw ScriptBroken("the reader took a script with a malformed line");
    size_t k = 0;
    while (auto command = reader.Next()) {
      if (k >= commands.size() || command->line != commands[k].line ||
          command->kind != commands[k].kind || command->path != commands[k].path) {
        throw ScriptBroken("the reader's command " + std::to_string(k + 1) + " differs");
      }
      ++k;
    }
    if (k != commands.size()) throw ScriptBroken("the reader gave fewer commands");
  } catch (const host::ScriptError&) {
    if (wellFormed) throw ScriptBroken("the reader refused a well-formed script");
  }
}

}  // namespace checked
