/*
 * Turns the text of a headless script into commands and hands them out one at a time.
 * ScriptReader's constructor runs each line through ParseScriptLine only for the errors it throws,
 * then rewinds; Next parses the same lines again and returns the commands. Both passes share
 * ReadLine and count lines from 1, so an error names the same line in either. Input that cannot be
 * rewound is copied to a temporary file during the first pass, and the reader then owns that copy
 * instead of the source.
 */
#include "host/headless/script.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "pc/video_adapter.h"

namespace host {

namespace {

// 86,400,000 milliseconds. Both limits are inclusive, as Number refuses only values above them.
constexpr uint64_t kMaxWait_ms = 24ull * 60 * 60 * 1000;
constexpr uint64_t kMaxTicks = 0x1800B0;

// The words are views into text, so they are valid only as long as its characters are. Blanks at
// either end give no empty words: "  wait  5 " yields "wait" and "5".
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

uint64_t Number(std::string_view word, uint64_t max, int line, const char* what) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be digits: "12x" stops the conversion early, "-1" fails because the type
  // is unsigned, and a number too large for 64 bits comes back as an error rather than wrapped.
  if (error != std::errc{} || end != word.data() + word.size() || value > max) {
    throw ScriptError(line, std::string(what) + " '" + std::string(word) +
                                "' is not a whole number from 0 to " + std::to_string(max));
  }
  return value;
}

// Each button is a bit of its own. A command that names none keeps ScriptCommand's default of 1,
// the left button.
uint16_t Button(std::string_view word, int line) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  if (word == "middle") return 4;
  throw ScriptError(line, "unknown button '" + std::string(word) + "' (left, right or middle)");
}

// The counts include the command's own name, so "wait MS" is exactly 2 words.
void Expect(const std::vector<std::string_view>& words, size_t least, size_t most, int line,
            const char* usage) {
  if (words.size() < least || words.size() > most) {
    throw ScriptError(line, std::string("usage: ") + usage);
  }
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view text, int line) {
  // Lines ending in CR LF keep their CR after ReadLine, and Words does not treat it as a blank:
  // "settle" would arrive with the CR attached and be unknown.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const auto words = Words(text);
  // Only a first word starting with # makes a comment. In "wait 5 # pause" the rest counts as
  // words, and the usage check refuses the line.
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
    if (words[1].size() == 1) key = pc::KeyForCharacter(words[1][0]);
    if (!key) key = pc::KeyForName(words[1]);
    if (!key) key = pc::KeyForScanForm(words[1]);
    if (!key) {
      throw ScriptError(line, "unknown key '" + std::string(words[1]) +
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
      if (words.size() == 4) command.button = Button(words[3], line);
    }
    // The limits are the last column and row, as coordinates start at 0; the range check also
    // comes before the narrowing to int.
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
    std::string_view path = text.substr(start);
    while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.remove_prefix(1);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
    if (path.empty()) throw ScriptError(line, std::string("usage: ") + std::string(name) + " FILE");
    // A copy, because the caller reuses the line's buffer while the command lives on.
    command.path = std::string(path);
  } else {
    throw ScriptError(line, "unknown command '" + std::string(name) + "'");
  }
  return command;
}

namespace {

// Reads one line of any length; false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  // An int, so that the byte 0xFF stays distinct from EOF.
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts. A read error ends the loop just as the end of the
  // file does, so callers ask ferror once this returns false.
  return !line.empty();
}

}  // namespace

ScriptReader::ScriptReader(const std::string& path) : path_(path) {
  const bool standardInput = path == "-";
  std::FILE* source = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (source == nullptr) {
    throw HostIoError("cannot read script '" + path + "': " + std::strerror(errno));
  }
  // Only a plain file can be read a second time: standard input, and a named
  // pipe such as the shell's <(...), are kept as they are read.
  struct stat status {};
  const bool plain =
      !standardInput && fstat(fileno(source), &status) == 0 && S_ISREG(status.st_mode);
  const auto closeSource = [&] {
    if (!standardInput) std::fclose(source);
  };
  std::FILE* copy = plain ? nullptr : std::tmpfile();
  if (!plain && copy == nullptr) {
    // Closing the source may change errno, so it is saved first.
    const int error = errno;
    closeSource();
    throw HostIoError("cannot keep the script '" + path + "': " + std::strerror(error));
  }
  std::string text;
  int line = 0;
  try {
    while (ReadLine(source, text)) {
      ++line;
      // The command is dropped; the call is made for the ScriptError a malformed line throws.
      ParseScriptLine(text, line);
      if (copy != nullptr) {
        // Blank lines and comments are copied too, which keeps the line numbers of the second pass
        // equal to these.
        std::fwrite(text.data(), 1, text.size(), copy);
        std::fputc('\n', copy);
      }
    }
    if (std::ferror(source)) {
      throw HostIoError("cannot read script '" + path + "': " + std::strerror(errno));
    }
    // Flushing brings out write errors still hidden in the buffer, and ferror remembers those of
    // earlier writes.
    if (copy != nullptr && (std::fflush(copy) != 0 || std::ferror(copy))) {
      throw HostIoError("cannot keep the script '" + path + "': " + std::strerror(errno));
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so both streams must be closed here.
    if (copy != nullptr) std::fclose(copy);
    closeSource();
    throw;
  }
  if (plain) {
    file_ = source;
  } else {
    closeSource();
    file_ = copy;
  }
  // Besides going back to the start, the seek is what allows the copy to be read after being
  // written.
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    throw HostIoError("cannot read script '" + path + "': " + std::strerror(error));
  }
}

ScriptReader::~ScriptReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Lines with no command are skipped but still counted. A plain file is read afresh from disk, so
// this can throw ScriptError if its contents changed after the check.
std::optional<ScriptCommand> ScriptReader::Next() {
  std::string text;
  while (ReadLine(file_, text)) {
    ++line_;
    if (auto command = ParseScriptLine(text, line_)) return command;
  }
  if (std::ferror(file_)) {
    throw HostIoError("cannot read script '" + path_ + "': " + std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace host
