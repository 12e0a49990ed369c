/*
 * Turns a game (its clock, mode and clicked cells) into a link fragment and reads such a fragment
 * back, with a worded fault for what it refuses. Writing packs header and cells through BitWriter
 * into base64url digits and appends the check digits. Reading splits the fragment into entries;
 * then either ReadCode takes a compact code apart with BitReader, or the clock, mode and moves are
 * read as plain text. Writer and reader share the bit widths, the group size and the cell order,
 * so a change to one side must be matched on the other.
 */
#include "player/replay_link.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

#include "pc/bios_clock.h"
#include "pc/clock_text.h"

namespace player {

namespace {

constexpr int kRows = game::kRows;
constexpr int kCells = game::kColumns * game::kRows;

// The compact code: base64url, six bits a character.
constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kDigitBits = 6;
constexpr int kModeBits = 1;
constexpr int kClockBits = 24;
constexpr int kHeaderBits = kModeBits + kClockBits;
// Cells go this many at a time as one number in base 96; a group of n cells
// takes kGroupBits[n] bits, the fewest that hold 96^n values.
constexpr size_t kGroup = 5;
// Entry 0 lets a cell count that divides by five add nothing in CellBits. Two cells need 14 bits
// because 96^2 = 9216 is more than 2^13 = 8192.
constexpr std::array<int, kGroup + 1> kGroupBits = {0, 7, 14, 20, 27, 33};

// Two digits at the end check the ones before them: a code cut short or
// changed is refused rather than replayed as another game.
constexpr size_t kCheckDigits = 2;
constexpr unsigned kCheckModulus = 4093;  // the largest prime under 2^12

// A rolling sum in base 31, kept below the modulus so that it fits two digits. The added 1 makes
// the digit A, worth 0, count as well: "A" gives 1 and "AA" gives 32. Because the modulus is
// prime, changing a single digit always changes the result. The characters must all come from
// kDigits.
unsigned Check(std::string_view digits) {
  unsigned check = 0;
  for (char c : digits) {
    check = (check * 31u + static_cast<unsigned>(kDigits.find(c)) + 1u) % kCheckModulus;
  }
  return check;
}

std::string CheckText(std::string_view digits) {
  const unsigned check = Check(digits);
  // The high six bits come first: a check of 70 splits into 1 and 6, written "BG".
  return {kDigits[check >> kDigitBits], kDigits[check & ((1u << kDigitBits) - 1u)]};
}

// Longer values are cut short where a fault quotes them.
constexpr size_t kQuoted = 24;

// Seven cells take 33 + 14 = 47 bits. Each further cell adds 6 or 7 bits, so the result always
// grows, and ReadCode's search for the cell count depends on that.
int CellBits(size_t cells) {
  return static_cast<int>(cells / kGroup) * kGroupBits[kGroup] + kGroupBits[cells % kGroup];
}

void CheckOnBoard(const BoardCell& cell) {
  if (!OnBoard(cell)) {
    throw std::invalid_argument("cell (" + std::to_string(cell.column) + ", " +
                                std::to_string(cell.row) + ") is off the board");
  }
}

class BitWriter {
 public:
  // Writes the highest of the `bits` low bits first, the order in which BitReader::Take rebuilds
  // them; anything above those bits is dropped.
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      pending_ = (pending_ << 1) | static_cast<unsigned>((value >> i) & 1u);
      if (++pendingBits_ == kDigitBits) Flush();
    }
  }
  std::string Finish() {
    if (pendingBits_ > 0) {
      // Moves the leftover bits to the top of the last digit, so the zeros come after them. The 25
      // header bits alone fill four digits and leave one bit, which goes up five places.
      pending_ <<= kDigitBits - pendingBits_;
      Flush();
    }
    // The text is moved out, so a writer is good for one code.
    return std::move(text_);
  }

 private:
  void Flush() {
    text_ += kDigits[pending_];
    pending_ = 0;
    pendingBits_ = 0;
  }
  std::string text_;
  unsigned pending_ = 0;
  int pendingBits_ = 0;
};

// The bits of a code whose characters are all base64url digits.
class BitReader {
 public:
  explicit BitReader(std::string_view code) : code_(code) {}
  // There is no check for the end of the code: the caller must not take more bits than it holds.
  // Bit 8, for example, lies in digit 1 and is shifted down by 5 - 2 = 3.
  uint64_t Take(int bits) {
    uint64_t value = 0;
    for (int i = 0; i < bits; ++i, ++bit_) {
      const auto digit = static_cast<unsigned>(kDigits.find(code_[bit_ / kDigitBits]));
      value = (value << 1) | ((digit >> (kDigitBits - 1 - bit_ % kDigitBits)) & 1u);
    }
    return value;
  }

 private:
  std::string_view code_;
  size_t bit_ = 0;
};

// The parts of a fault, joined: one loop rather than a chain of string
// additions at every fault, which the page's WebAssembly pays for in size.
std::string Words(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// The value quoted as the address shows it (its escapes not decoded).
std::string Quoted(std::string_view raw) {
  if (raw.size() <= kQuoted) return Words({"\"", raw, "\""});
  return Words({"\"", raw.substr(0, kQuoted), "...\""});
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text with its %-escapes decoded; none when one is malformed.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both hex digits must lie inside the text, so "%4" at the end is malformed.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The moves of the readable form, or what is wrong with them.
std::optional<std::vector<BoardCell>> ReadMoves(std::string_view raw, std::string& fault) {
  const auto text = Unescaped(raw);
  if (!text) {
    fault = Words({"the moves ", Quoted(raw), " hold a broken %-escape"});
    return std::nullopt;
  }
  if (text->size() % 2 != 0) {
    fault = Words({"the moves ", Quoted(raw), " are an odd number of characters, not whole cells"});
    return std::nullopt;
  }
  std::vector<BoardCell> moves;
  for (size_t i = 0; i < text->size(); i += 2) {
    // "d3" becomes column 3, row 2. Characters below 'a' or '1' give negative numbers, which the
    // board test has to catch. An empty text gives an empty list, not a fault.
    const BoardCell cell{(*text)[i] - 'a', (*text)[i + 1] - '1'};
    if (!OnBoard(cell)) {
      fault = Words({"move ", std::to_string(i / 2 + 1), " (", Quoted(text->substr(i, 2)),
                     ") is not a cell: columns go from a to l, rows from 1 to 8"});
      return std::nullopt;
    }
    moves.push_back(cell);
  }
  return moves;
}

// The compact code's game, or what is wrong with it.
std::optional<ReplayLink> ReadCode(std::string_view raw, std::string& fault) {
  const auto code = Unescaped(raw);
  if (!code) {
    fault = Words({"the game code ", Quoted(raw), " holds a broken %-escape"});
    return std::nullopt;
  }
  // This has to come before Check and BitReader, which look each character up in kDigits without
  // testing that it was found.
  const size_t bad = code->find_first_not_of(kDigits);
  if (bad != std::string::npos) {
    fault = Words({"character ", std::to_string(bad + 1),
                   " of the game code is not one of A-Z, a-z, 0-9, - and _"});
    return std::nullopt;
  }
  const int bits =
      static_cast<int>(code->size() - std::min(code->size(), kCheckDigits)) * kDigitBits;
  if (bits < kHeaderBits) {
    fault = "the game code is cut short";
    return std::nullopt;
  }
  const std::string_view digits = std::string_view(*code).substr(0, code->size() - kCheckDigits);
  if (CheckText(digits) != std::string_view(*code).substr(digits.size())) {
    fault = "the game code does not match its check: it was cut short or changed";
    return std::nullopt;
  }
  // The only number of cells whose bits, filled to whole characters, make
  // this length.
  size_t cells = 0;
  while (kHeaderBits + CellBits(cells + 1) <= bits) ++cells;
  const int filling = bits - kHeaderBits - CellBits(cells);
  BitReader reader(digits);
  ReplayLink link;
  link.gameMode = static_cast<int16_t>(reader.Take(kModeBits));
  link.clock_cs = static_cast<uint32_t>(reader.Take(kClockBits));
  // 24 bits reach 16777215, while a day has 8640000 hundredths, so a code with a matching check
  // can still hold an impossible clock.
  if (link.clock_cs >= pc::kCentisecondsPerDay) {
    fault = "the game code names a clock past 23:59:59.99";
    return std::nullopt;
  }
  for (size_t done = 0; done < cells;) {
    const size_t group = std::min(kGroup, cells - done);
    uint64_t value = reader.Take(kGroupBits[group]);
    for (size_t i = 0; i < group; ++i) {
      // The first cell clicked is the lowest base-96 place, so the remainders come out in playing
      // order. From 2496 come 0 (column 0, row 0) and then 26 (column 3, row 2).
      const int cell = static_cast<int>(value % kCells);
      value /= kCells;
      link.moves.push_back({cell / kRows, cell % kRows});
    }
    // A group's bits hold more values than its cells need: a single cell of 100 in 7 bits leaves 1
    // here and is refused.
    if (value != 0) {
      fault = Words({"the game code names a cell off the board (click ", std::to_string(done + 1),
                     " to ", std::to_string(done + group), ")"});
      return std::nullopt;
    }
    done += group;
  }
  // A whole character of filling, or filling that is not zero, is no code
  // this program writes.
  if (filling >= kDigitBits || reader.Take(filling) != 0) {
    fault = "the game code does not end where its last click does";
    return std::nullopt;
  }
  return link;
}

}  // namespace

std::string EncodeMoves(std::span<const BoardCell> moves) {
  std::string text;
  text.reserve(moves.size() * 2);
  for (const BoardCell& cell : moves) {
    CheckOnBoard(cell);
    text += static_cast<char>('a' + cell.column);
    text += static_cast<char>('1' + cell.row);
  }
  return text;
}

std::optional<std::vector<BoardCell>> DecodeMoves(std::string_view text) {
  std::string fault;
  // ReadMoves would decode escapes, but this function takes plain text, so a '%' is refused
  // beforehand.
  if (text.find('%') != std::string_view::npos) return std::nullopt;
  return ReadMoves(text, fault);
}

std::string FormatReplayLink(const ReplayLink& link) {
  if (link.clock_cs >= pc::kCentisecondsPerDay) {
    throw std::invalid_argument("clock " + std::to_string(link.clock_cs) + " is past the day");
  }
  BitWriter writer;
  // Any mode other than 1 is written as 0 and reads back as 0.
  writer.Put(link.gameMode == 1 ? 1 : 0, kModeBits);
  writer.Put(link.clock_cs, kClockBits);
  for (size_t done = 0; done < link.moves.size(); done += kGroup) {
    const size_t group = std::min(kGroup, link.moves.size() - done);
    uint64_t value = 0;
    // Runs from the last cell to the first, so that the first ends up in the lowest place, where
    // ReadCode takes it off first.
    for (size_t i = group; i-- > 0;) {
      const BoardCell& cell = link.moves[done + i];
      // Without this test a cell off the board could pass for another: column 0, row 8 would give
      // 8, the number of column 1, row 0.
      CheckOnBoard(cell);
      value = value * kCells + static_cast<uint64_t>(cell.column * kRows + cell.row);
    }
    writer.Put(value, kGroupBits[group]);
  }
  const std::string digits = writer.Finish();
  return "#g=" + digits + CheckText(digits);
}

LinkRead ReadLink(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  LinkRead read;
  // The raw value of each known entry, and whether it was named.
  struct Entry {
    std::string_view key;
    std::optional<std::string_view> value;
  };
  std::array<Entry, 4> entries = {{{"clock", {}}, {"mode", {}}, {"moves", {}}, {"g", {}}}};
  // Keeps the first fault, so the order of the checks decides which one the player sees.
  auto fail = [&read](std::string why) {
    if (read.fault.empty()) read.fault = std::move(why);
  };
  while (!fragment.empty()) {
    const size_t end = fragment.find('&');
    const std::string_view entry = fragment.substr(0, end);
    const size_t equals = entry.find('=');
    const auto key = Unescaped(entry.substr(0, equals));
    // An entry without '=' counts as named with an empty value, so "moves" alone means no clicks.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : entry.substr(equals + 1);
    for (Entry& known : entries) {
      // A key with a broken escape matches nothing and is passed over like an unknown one.
      if (!key || *key != known.key) continue;
      read.named = true;
      if (known.value) fail(Words({"the link names its ", known.key, " twice"}));
      known.value = value;
    }
    if (end == std::string_view::npos) break;
    fragment.remove_prefix(end + 1);
  }
  // The names bind by position and must follow the order of `entries`.
  const auto& [clockEntry, modeEntry, movesEntry, codeEntry] = entries;
  if (!read.fault.empty()) return read;

  if (codeEntry.value) {
    if (clockEntry.value || modeEntry.value || movesEntry.value) {
      fail("the link names its game twice, as a code and as clock, mode or moves");
      return read;
    }
    std::string fault;
    read.replay = ReadCode(*codeEntry.value, fault);
    if (read.replay) {
      read.clock_cs = read.replay->clock_cs;
    } else {
      fail(std::move(fault));
    }
    return read;
  }

  if (clockEntry.value) {
    const auto text = Unescaped(*clockEntry.value);
    read.clock_cs = text ? pc::ParseClockText(*text) : std::nullopt;
    if (!read.clock_cs)
      fail(Words({"the clock ", Quoted(*clockEntry.value), " is not HH:MM:SS.CC"}));
  }
  std::optional<int16_t> mode;
  if (modeEntry.value) {
    const auto text = Unescaped(*modeEntry.value);
    if (text && (*text == "normal" || *text == "hard")) {
      mode = static_cast<int16_t>(*text == "normal" ? 1 : 0);
    } else {
      fail(Words({"the mode ", Quoted(*modeEntry.value), " is neither normal nor hard"}));
    }
  }
  std::optional<std::vector<BoardCell>> moves;
  if (movesEntry.value) {
    std::string fault;
    moves = ReadMoves(*movesEntry.value, fault);
    if (!moves) fail(std::move(fault));
  }
  // A clock alone names just a board; once mode or moves appears, all three are required.
  if (modeEntry.value || movesEntry.value) {
    if (!clockEntry.value) fail("the link's game names no clock");
    if (!modeEntry.value) fail("the link's game names no mode");
    if (!movesEntry.value) fail("the link's game names no moves");
  }
  if (read.fault.empty() && mode && moves) {
    // The clock can be read here without a test: a mode without a clock, or with one that did not
    // parse, has already set a fault.
    read.replay = ReplayLink{*read.clock_cs, *mode, std::move(*moves)};
  }
  return read;
}

std::optional<ReplayLink> ParseReplayLink(std::string_view fragment) {
  return ReadLink(fragment).replay;
}

}  // namespace player
