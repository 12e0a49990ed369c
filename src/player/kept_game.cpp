/*
 * Writes an unfinished game as lines of text and reads it back, giving either the game or the
 * reason for refusing it. FormatKeptGame and ParseKeptGame must agree on the order of the lines:
 * format, program version, clock, board, undos, input entries, clicks and a closing hash of all
 * that stands before it. The parser settles format and version first, then the hash, and only then
 * reads the values, through Reader and EntryOf. InputLog::Assign has the last word on whether
 * entries and marks fit together.
 */
#include "player/kept_game.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "pc/clock_text.h"

namespace player {

namespace {

// The longest game kept: the game's 16-bit click count, each click a
// handful of entries, and keys and moves between them.
constexpr size_t kMostEntries = 4'000'000;
// 8,640,000 hundredths, so a valid clock runs from 0 to 8,639,999.
constexpr uint32_t kDay_cs = 24u * 60u * 60u * 100u;

// The 64-bit FNV-1a hash. The cast matters where char is signed: a byte above 127 would otherwise
// be sign-extended and change the upper bits too, giving another hash than on a platform with
// unsigned char.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Written digit by digit rather than by snprintf, which the page's build
// takes for a function that can wait (tools/web/asyncify-list.mjs) and
// instruments with all that calls it.
std::string Hex(uint64_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit back, so small values keep their leading zeros and the text is 16
  // digits long whatever the value: 0x2f puts f at index 15, 2 at 14 and zeros before them.
  for (size_t at = text.size(); at-- > 0; value >>= 4) text[at] = kDigits[value & 15];
  return text;
}

// Reads the text line by line and word by word; any slip makes it refused.
class Reader {
 public:
  // Holds only a view: the text must outlive the reader and the lines and words taken from it.
  explicit Reader(std::string_view text) : text_(text) {}

  // The next line, without its end; none at the end of the text or when the
  // last line has no end (a torn write).
  std::optional<std::string_view> Line() {
    // Moves on even when words of the current line are unread; a caller that wants nothing left
    // over must ask LineDone first.
    const size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return std::nullopt;
    line_ = text_.substr(at_, end - at_);
    lineStart_ = at_;
    at_ = end + 1;
    word_ = 0;
    return line_;
  }
  size_t LineStart() const { return lineStart_; }
  bool AtEnd() const { return at_ == text_.size(); }

  std::optional<std::string_view> Word() {
    while (word_ < line_.size() && line_[word_] == ' ') ++word_;
    if (word_ >= line_.size()) return std::nullopt;
    // The last word has no blank after it; find then gives npos, and the minimum turns that into
    // the end of the line.
    const size_t end = std::min(line_.find(' ', word_), line_.size());
    const std::string_view word = line_.substr(word_, end - word_);
    word_ = end;
    return word;
  }
  // What is left of the line after one blank.
  std::string_view Rest() {
    // Skips a single blank, unlike Word, so that further blanks at the start of the rest are kept
    // as part of it.
    if (word_ < line_.size() && line_[word_] == ' ') ++word_;
    const std::string_view rest = line_.substr(std::min(word_, line_.size()));
    word_ = line_.size();
    return rest;
  }
  // The whole word must be a number that fits the type asked for: "12x" is refused for its tail,
  // 40000 as an int16_t for its range, and a minus sign for an unsigned type.
  template <typename Number>
  std::optional<Number> Count() {
    const auto word = Word();
    if (!word) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
    if (error != std::errc() || end != word->data() + word->size()) return std::nullopt;
    return value;
  }
  // A line with no word left gives an empty optional, which equals no name, so this is false there
  // too.
  bool Expect(std::string_view name) { return Word() == name; }
  bool LineDone() {
    while (word_ < line_.size() && line_[word_] == ' ') ++word_;
    return word_ >= line_.size();
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  std::string_view line_;
  size_t lineStart_ = 0;
  size_t word_ = 0;
};

constexpr const char* kDamaged = "it is damaged";

// Reads the line last taken with Line: the kind, the time, then the fields of that kind, in the
// order FormatKeptGame writes them.
std::optional<LoggedInput> EntryOf(Reader& reader) {
  const auto kind = reader.Word();
  const auto time = reader.Count<uint64_t>();
  if (!kind || !time) return std::nullopt;
  LoggedInput entry;
  entry.elapsed_pit = *time;
  HeldAction& action = entry.action;
  if (*kind == "key") {
    action.kind = HeldAction::Kind::kKey;
    const auto character = reader.Count<unsigned>();
    const auto scan = reader.Count<unsigned>();
    const auto enters = reader.Count<unsigned>();
    // The ranges are checked before the casts to 8 bits, which would quietly turn 256 into 0.
    if (!character || !scan || !enters || *character > 255 || *scan > 255 || *enters > 1) {
      return std::nullopt;
    }
    action.stroke = {static_cast<uint8_t>(*character), static_cast<uint8_t>(*scan)};
    action.entersBuffer = *enters == 1;
    // The name is the rest of the line, so it may contain blanks; this is why no LineDone follows.
    // FormatKeptGame writes a question mark for an empty name, so there is something to find here.
    action.scriptName = std::string(reader.Rest());
    if (action.scriptName.empty()) return std::nullopt;
    return entry;
  }
  if (*kind == "move") {
    action.kind = HeldAction::Kind::kMove;
    const auto x = reader.Count<int>();
    const auto y = reader.Count<int>();
    if (!x || !y || !reader.LineDone()) return std::nullopt;
    action.x_units = *x;
    action.y_units = *y;
    return entry;
  }
  if (*kind == "button") {
    action.kind = HeldAction::Kind::kButton;
    const auto bit = reader.Count<unsigned>();
    const auto down = reader.Count<unsigned>();
    // One button per entry: 1, 2 or 4 passes, a combination such as 3 does not.
    if (!bit || !down || (*bit != 1 && *bit != 2 && *bit != 4) || *down > 1 || !reader.LineDone()) {
      return std::nullopt;
    }
    action.buttonBit = static_cast<uint16_t>(*bit);
    action.down = *down == 1;
    return entry;
  }
  return std::nullopt;
}

}  // namespace

std::string FormatKeptGame(const KeptGame& game) {
  std::string text;
  // A blank and a number, appended in two steps: g++ 12 at -O3 takes " " +
  // a temporary for an overlapping copy (-Wrestrict). Appending, rather
  // than adding strings up, also keeps the page's code small.
  const auto number = [&text](auto value) {
    text += ' ';
    text += std::to_string(value);
  };
  text += kKeptGameVersionLine;
  text += "\nversion ";
  text += game.programVersion;
  text += "\nclock";
  number(game.clock_cs);
  text += "\nboard";
  for (const auto& column : game.board) {
    for (const int16_t colour : column) number(colour);
  }
  text += "\nundos";
  number(game.undos);
  const auto entries = game.log.Entries();
  text += "\ninput";
  // The count goes ahead of the entries because the parser reads exactly that many lines before it
  // expects the clicks.
  number(entries.size());
  text += '\n';
  for (const LoggedInput& entry : entries) {
    const HeldAction& action = entry.action;
    switch (action.kind) {
      case HeldAction::Kind::kKey:
        text += "key";
        number(entry.elapsed_pit);
        number(unsigned{action.stroke.character});
        number(unsigned{action.stroke.scan});
        number(action.entersBuffer ? 1 : 0);
        text += ' ';
        text += action.scriptName.empty() ? std::string_view("?") : action.scriptName;
        break;
      case HeldAction::Kind::kMove:
        text += "move";
        number(entry.elapsed_pit);
        number(action.x_units);
        number(action.y_units);
        break;
      case HeldAction::Kind::kButton:
        text += "button";
        number(entry.elapsed_pit);
        number(unsigned{action.buttonBit});
        number(action.down ? 1 : 0);
        break;
    }
    text += '\n';
  }
  // The number of clicks, then the index of each one's press among the entries: "clicks 2 5 9"
  // marks entries 5 and 9.
  text += "clicks";
  number(game.log.Clicks());
  for (const size_t mark : game.log.Marks()) number(mark);
  text += '\n';
  // Taken before the check line is begun, so the hash covers everything up to and including the
  // line end after the clicks.
  const std::string check = Hex(Fnv1a(text));
  text += "check ";
  text += check;
  text += '\n';
  return text;
}

std::variant<KeptGame, std::string> ParseKeptGame(std::string_view text,
                                                  std::string_view programVersion) {
  Reader reader(text);
  const auto first = reader.Line();
  if (!first || *first != kKeptGameVersionLine) {
    // The same opening with a different ending is told apart from a text that is no kept game at
    // all.
    if (first && first->starts_with("# tessaro unfinished game ")) {
      return std::string("it is of another format");
    }
    return std::string(kDamaged);
  }
  KeptGame game;
  if (!reader.Line() || !reader.Expect("version")) return std::string(kDamaged);
  game.programVersion = std::string(reader.Rest());
  if (game.programVersion != programVersion) {
    // A few characters of what the line says: enough to tell the version.
    return "it is kept by Tessaro " + game.programVersion.substr(0, 12);
  }
  // The version before the check: another version's text is refused as
  // such, whatever its form.
  if (text.back() != '\n') return std::string(kDamaged);
  // Finds the start of the last line by searching back from just before the final line end. In an
  // 11-character text whose earlier line end is at index 2, the search starts at 9, finds 2 and
  // gives 3. If there is none, npos plus 1 wraps to 0.
  const size_t lastLine = text.size() < 2 ? 0 : text.rfind('\n', text.size() - 2) + 1;
  if (text.substr(lastLine) != "check " + Hex(Fnv1a(text.substr(0, lastLine))) + "\n") {
    return std::string(kDamaged);
  }
  if (!reader.Line() || !reader.Expect("clock")) return std::string(kDamaged);
  const auto clock = reader.Count<uint32_t>();
  if (!clock || *clock >= kDay_cs || !reader.LineDone()) return std::string(kDamaged);
  game.clock_cs = *clock;
  if (!reader.Line() || !reader.Expect("board")) return std::string(kDamaged);
  for (auto& column : game.board) {
    for (int16_t& colour : column) {
      const auto value = reader.Count<int16_t>();
      if (!value) return std::string(kDamaged);
      colour = *value;
    }
  }
  // The board's type fixes how many colours are read; one more on the line is refused here.
  if (!reader.LineDone()) return std::string(kDamaged);
  if (!reader.Line() || !reader.Expect("undos")) return std::string(kDamaged);
  const auto undos = reader.Count<int>();
  if (!undos || *undos < 0 || !reader.LineDone()) return std::string(kDamaged);
  game.undos = *undos;
  if (!reader.Line() || !reader.Expect("input")) return std::string(kDamaged);
  const auto count = reader.Count<size_t>();
  // The limit comes before the reserve below, so the count read cannot ask for more room than
  // kMostEntries entries.
  if (!count || *count > kMostEntries || !reader.LineDone()) return std::string(kDamaged);
  std::vector<LoggedInput> entries;
  entries.reserve(*count);
  for (size_t k = 0; k < *count; ++k) {
    if (!reader.Line()) return std::string(kDamaged);
    auto entry = EntryOf(reader);
    if (!entry) return std::string(kDamaged);
    entries.push_back(std::move(*entry));
  }
  if (!reader.Line() || !reader.Expect("clicks")) return std::string(kDamaged);
  const auto clicks = reader.Count<size_t>();
  // Each click has a press of its own among the entries, so there cannot be more clicks than
  // entries.
  if (!clicks || *clicks > entries.size()) return std::string(kDamaged);
  std::vector<size_t> marks;
  for (size_t k = 0; k < *clicks; ++k) {
    const auto mark = reader.Count<size_t>();
    if (!mark) return std::string(kDamaged);
    marks.push_back(*mark);
  }
  if (!reader.LineDone()) return std::string(kDamaged);
  // Assign refuses times that run backwards and marks that are out of order or not on a button
  // press.
  if (!game.log.Assign(std::move(entries), std::move(marks))) return std::string(kDamaged);
  // Only the check's line is left.
  if (!reader.Line() || !reader.Expect("check") || !reader.AtEnd()) {
    return std::string(kDamaged);
  }
  return game;
}

std::string OfferNote(const KeptGame& game) {
  const int clicks = game.log.Clicks();
  return "C continues " + pc::FormatClockText(game.clock_cs) + ", " + std::to_string(clicks) +
         (clicks == 1 ? " click" : " clicks");
}

std::string RefusalNote(std::string_view why) { return "Not continued: " + std::string(why); }

}  // namespace player
