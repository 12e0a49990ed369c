/*
 * Checks a whole script first, then hands out its commands one at a time. Both constructors pass
 * every line through ReadLine, WithoutMark and ParseScriptLine, feed the comments before the first
 * command to ReadHeaderLine, and throw on a malformed line. Next then reads and parses the same
 * bytes again, from the rewound file or from the held text, with counters of its own that start at
 * zero, so line numbers and limits come out as in the first pass.
 */
#include "host/common/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "host/common/options.h"
#include "host/common/printable.h"
#include "pc/clock_text.h"
#include "pc/video_adapter.h"

namespace host {

namespace {

constexpr uint64_t kMaxWait_ms = 24ull * 60 * 60 * 1000;
constexpr uint64_t kMaxTicks = 0x1800B0;

// The words are views into `text`, valid only while the caller's buffer is unchanged. A run of
// blanks and tabs is one gap and no empty word is pushed, so callers may take front() of a word
// unchecked.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The whole word must be digits: from_chars stops at the x of "12x", so `end` falls short and the
// word is refused. A sign is refused too, and a value too large for 64 bits comes back as an error
// rather than wrapped.
uint64_t Number(std::string_view word, uint64_t max, int line, const char* what) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value > max) {
    throw ScriptError(line, std::string(what) + " '" + Quoted(word) +
                                "' is not a whole number from 0 to " + std::to_string(max));
  }
  return value;
}

uint16_t Button(std::string_view word, int line) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  if (word == "middle") return 4;
  throw ScriptError(line, "unknown button '" + Quoted(word) + "' (left, right or middle)");
}

// The bounds count the command's own name, so "wait 500" is two words.
void Expect(const std::vector<std::string_view>& words, size_t least, size_t most, int line,
            const char* usage) {
  if (words.size() < least || words.size() > most) {
    throw ScriptError(line, std::string("usage: ") + usage);
  }
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view text, int line) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const auto words = Words(text);
  // Only a # that begins the first word makes a comment; in "key #" it is still the key's
  // character.
  if (words.empty() || words[0].front() == '#') return std::nullopt;

  ScriptCommand command;
  command.line = line;
  const std::string_view name = words[0];
  using Kind = ScriptCommand::Kind;
  if (name == "wait") {
    Expect(words, 2, 2, line, "wait MS");
    command.kind = Kind::kWait;
    command.amount = Number(words[1], kMaxWait_ms, line, "milliseconds");
  } else if (name == "ticks") {
    Expect(words, 2, 2, line, "ticks N");
    command.kind = Kind::kTicks;
    command.amount = Number(words[1], kMaxTicks, line, "ticks");
  } else if (name == "settle") {
    Expect(words, 1, 1, line, "settle");
    command.kind = Kind::kSettle;
  } else if (name == "key") {
    // A single character is the key that types it; anything longer is a
    // key's name or its scan code. The blank is named: Space.
    Expect(words, 2, 2, line, "key K");
    command.kind = Kind::kKey;
    std::optional<pc::KeyPress> key;
    // One character is tried as a typed key first, and goes on to the name and scan code lookups
    // only if no key types it.
    if (words[1].size() == 1) key = pc::KeyForCharacter(words[1][0]);
    if (!key) key = pc::KeyForName(words[1]);
    if (!key) key = pc::KeyForScanForm(words[1]);
    if (!key) {
      throw ScriptError(line, "unknown key '" + Quoted(words[1]) +
                                  "' (a character, a name such as Enter or F1, or scan:SS or "
                                  "scan:SS:CC in hexadecimal)");
    }
    command.key = *key;
  } else if (name == "move" || name == "click") {
    command.kind = name == "move" ? Kind::kMove : Kind::kClick;
    if (command.kind == Kind::kMove) {
      Expect(words, 3, 3, line, "move X Y");
    } else {
      Expect(words, 3, 4, line, "click X Y [left|right|middle]");
      // With no fourth word the button keeps ScriptCommand's default of 1, which is left.
      if (words.size() == 4) command.button = Button(words[3], line);
    }
    // Number has already held the value below the screen's width, so the narrowing to int loses
    // nothing.
    command.x = static_cast<int>(Number(words[1], pc::kGraphicsWidth - 1, line, "x"));
    command.y = static_cast<int>(Number(words[2], pc::kGraphicsHeight - 1, line, "y"));
  } else if (name == "press" || name == "release") {
    Expect(words, 1, 2, line,
           name == "press" ? "press [left|right|middle]" : "release [left|right|middle]");
    command.kind = name == "press" ? Kind::kPress : Kind::kRelease;
    if (words.size() == 2) command.button = Button(words[1], line);
  } else if (name == "shot" || name == "text") {
    command.kind = name == "shot" ? Kind::kShot : Kind::kText;
    // The path is the rest of the line, so it may hold blanks.
    const size_t start = text.find(name) + name.size();
    // Only blanks can come before the name, so the first match of find is the command itself.
    // Blanks at both ends of the path go and those inside stay: "shot  my game.out " gives "my
    // game.out".
    std::string_view path = text.substr(start);
    while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.remove_prefix(1);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
    if (path.empty()) throw ScriptError(line, std::string("usage: ") + std::string(name) + " FILE");
    command.path = std::string(path);
  } else {
    throw ScriptError(line, "unknown command '" + Quoted(name) + "'");
  }
  return command;
}

// Problems are stored in header.fault instead of thrown, so a script with a bad clock in its
// header can still be opened. Successive calls share one header: the first fault and the first
// valid clock are the ones that stay.
void ReadHeaderLine(std::string_view text, int line, ScriptHeader& header) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  auto words = Words(text);
  if (words.empty() || words[0].front() != '#') return;
  // "# tessaro ..." and "#tessaro ..." alike.
  if (words[0] == "#") {
    words.erase(words.begin());
  } else {
    words[0].remove_prefix(1);
  }
  if (words.empty() || (words[0] != "tessaro" && words[0] != "args:")) return;
  for (size_t k = 1; k < words.size(); ++k) {
    // What follows --script in a command line is the script's own name.
    if (words[0] == "tessaro" && words[k] == "--script") return;
    std::string_view value;
    if (words[k] == "--clock") {
      // Stepping k here consumes the value, so the loop does not look at it again as an option.
      if (k + 1 < words.size()) value = words[++k];
    } else if (words[k].starts_with("--clock=")) {
      value = words[k].substr(8);
    } else {
      continue;
    }
    const auto clock = pc::ParseClockText(value);
    if (!clock) {
      if (!header.fault) {
        header.fault = ScriptError(
            line, "the header's --clock '" + Quoted(value) + "' is not a time of day HH:MM:SS.CC");
      }
      continue;
    }
    // The same clock named twice is accepted; a different one is noted as a fault and the first is
    // kept.
    if (header.clock_cs && *header.clock_cs != *clock) {
      if (!header.fault) {
        header.fault = ScriptError(line, "the header names two clocks, " +
                                             pc::FormatClockText(*header.clock_cs) + " and " +
                                             pc::FormatClockText(*clock));
      }
      continue;
    }
    header.clock_cs = clock;
  }
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads one line from `nextByte` (a byte, or EOF at the end), counting its
// bytes into `total`; false at the end of the script. `newline` says whether
// a line end closed the line. A line or a script past its limit is a script
// error at that line.
template <typename NextByte>
bool ReadLine(NextByte nextByte, std::string& line, int number, uint64_t& total, bool& newline) {
  line.clear();
  newline = false;
  int c;
  while ((c = nextByte()) != EOF) {
    // Counted before the byte is looked at, so line ends use up the script's limit as well.
    if (++total > kMaxScript_bytes) {
      throw ScriptError(number, "the script goes on past " +
                                    std::to_string(kMaxScript_bytes / (1024 * 1024)) +
                                    " MiB, the most a script may hold");
    }
    if (c == '\n') {
      newline = true;
      return true;
    }
    // The line end is tested before this, so a line of exactly kMaxScriptLine_bytes passes and one
    // more byte is refused. A carriage return counts, as it is removed only in parsing.
    if (line.size() == kMaxScriptLine_bytes) {
      throw ScriptError(number, "the line goes on past " + std::to_string(kMaxScriptLine_bytes) +
                                    " bytes, the most a script line may hold");
    }
    line.push_back(static_cast<char>(c));
  }
  // A last line without a line end still counts: "a\nb" gives "a" with newline true, then "b" with
  // newline false, then the end. A read error also arrives as EOF, so a caller reading a file has
  // to ask ferror afterwards.
  return !line.empty();
}

// A line without the byte-order mark that may come before the first one.
std::string_view WithoutMark(std::string_view text, int number) {
  if (number == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

bool IsOutput(const ScriptCommand& command) {
  return command.kind == ScriptCommand::Kind::kShot || command.kind == ScriptCommand::Kind::kText;
}

}  // namespace

// One pass checks everything and also settles where Next will read: a regular file is rewound and
// kept open in file_, while other sources are copied into held_ as they go by.
ScriptReader::ScriptReader(const std::string& path, const KeptFiles& kept) : path_(path) {
  const bool standardInput = path == "-";
  const auto cannotRead = [&](int error) {
    return HostIoError("cannot read script '" + Printable(path) + "': " + std::strerror(error));
  };
  // A closed standard input would be taken by the next file opened, and
  // that file read as the script.
  if (standardInput && fcntl(STDIN_FILENO, F_GETFD) == -1) throw cannotRead(errno);
  std::FILE* source = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (source == nullptr) throw cannotRead(errno);
  // Standard input is the process's own stream and is left open.
  const auto closeSource = [&] {
    if (!standardInput) std::fclose(source);
  };
  // Only a plain file can be read a second time, from where it began; a
  // pipe, a terminal or a device is held as it is read.
  struct stat status {};
  const bool known = fstat(fileno(source), &status) == 0;
  // A device such as a terminal or /dev/null is no file to keep.
  const bool keep = known && !S_ISCHR(status.st_mode);
  off_t start = 0;
  bool again = known && S_ISREG(status.st_mode);
  if (again && standardInput) {
    // A redirected standard input may already be partly read. If 40 bytes are gone, the script
    // begins at 40, and the second pass must return there and not to 0. When the position cannot
    // be told, the text is held instead.
    start = ftello(source);
    again = start >= 0;
  }

  std::string text;
  int line = 0;
  uint64_t total = 0;
  bool newline = false;
  bool inHeader = true;
  try {
    // The number passed is that of the line about to be read, because ReadLine can throw before
    // `line` is stepped.
    while (ReadLine([&] { return std::fgetc(source); }, text, line + 1, total, newline)) {
      ++line;
      const std::string_view unmarked = WithoutMark(text, line);
      const auto command = ParseScriptLine(unmarked, line);
      if (!command) {
        if (inHeader) ReadHeaderLine(unmarked, line, header_);
      } else {
        inHeader = false;
      }
      if (command && IsOutput(*command)) {
        const std::string verb = command->kind == ScriptCommand::Kind::kShot ? "shot '" : "text '";
        struct stat output {};
        // Device and inode are compared, not names, so another spelling of the path or a link to
        // the script is caught. An output that does not exist yet fails stat and cannot be the
        // script.
        if (keep && stat(command->path.c_str(), &output) == 0 && output.st_dev == status.st_dev &&
            output.st_ino == status.st_ino) {
          throw ScriptError(line, verb + Quoted(command->path) + "' would write over the script");
        }
        if (const auto what = kept.WrittenOver(command->path)) {
          throw ScriptError(line, verb + Quoted(command->path) + "' would write over " + *what);
        }
      }
      if (!again) {
        // Carriage returns and a byte-order mark are kept, and a line end is added only where one
        // was read, so the held text matches the source byte for byte.
        held_ += text;
        if (newline) held_ += '\n';
      }
    }
    // Without this check a script cut short by a read error would pass for a complete one.
    if (std::ferror(source)) throw cannotRead(errno);
    // The seek also clears the end-of-file state that the first pass left on the stream.
    if (again && fseeko(source, start, SEEK_SET) != 0) throw cannotRead(errno);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the file has to be
    // closed here.
    closeSource();
    throw;
  }
  if (again) {
    // A non-null file_ is what tells Next to read from the file rather than from held_.
    file_ = source;
    ownsFile_ = !standardInput;
  } else {
    closeSource();
  }
}

ScriptReader::ScriptReader(const std::string& name, std::string text)
    : held_(std::move(text)), path_(name) {
  size_t at = 0;
  const auto fromText = [&] {
    // The cast keeps byte 0xFF at 255; as a negative char it could equal EOF and end the script
    // early.
    return at < held_.size() ? static_cast<unsigned char>(held_[at++]) : EOF;
  };
  std::string line;
  int number = 0;
  uint64_t total = 0;
  bool newline = false;
  bool inHeader = true;
  while (ReadLine(fromText, line, number + 1, total, newline)) {
    ++number;
    const std::string_view unmarked = WithoutMark(line, number);
    const auto command = ParseScriptLine(unmarked, number);
    if (!command) {
      if (inHeader) ReadHeaderLine(unmarked, number, header_);
      continue;
    }
    inHeader = false;
    if (IsOutput(*command)) throw ScriptError(number, "a script held in memory writes no file");
  }
}

ScriptReader::~ScriptReader() {
  if (file_ != nullptr && ownsFile_) std::fclose(file_);
}

// Comments and blank lines are passed over but still counted in line_. Lines are parsed afresh, so
// a file changed since the first pass can still raise a ScriptError here.
std::optional<ScriptCommand> ScriptReader::Next() {
  std::string text;
  bool newline = false;
  const auto fromHeld = [&] {
    return heldAt_ < held_.size() ? static_cast<unsigned char>(held_[heldAt_++]) : EOF;
  };
  const auto fromFile = [&] { return std::fgetc(file_); };
  for (;;) {
    const bool more = file_ != nullptr ? ReadLine(fromFile, text, line_ + 1, read_bytes_, newline)
                                       : ReadLine(fromHeld, text, line_ + 1, read_bytes_, newline);
    if (!more) break;
    ++line_;
    if (auto command = ParseScriptLine(WithoutMark(text, line_), line_)) return command;
  }
  // ReadLine returns false both at the end and on a failed read; only the second is an error.
  if (file_ != nullptr && std::ferror(file_)) {
    throw HostIoError("cannot read script '" + Printable(path_) + "': " + std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace host
