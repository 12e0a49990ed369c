/*
 * Turns a set of plain facts into two short lines of text, choosing the wording by the game's
 * phase. WithGameFacts fills in what the game knows, the caller adds the rest, and StatusText
 * builds the lines. Each line starts as a list of parts: Fit joins them with the widest gap that
 * the line allows, and for the second line FirstFitting tries ever shorter lists until one fits.
 * All widths are counted in characters, because the marks and arrows take several bytes each.
 */
#include "player/status_line.h"

#include <array>
#include <vector>

#include "pc/clock_text.h"
#include "player/result_record.h"

namespace player {

namespace {

// The arrows of the PC character set, as the game's pointer shows them.
constexpr std::array<std::string_view, 5> kDirectionMarks = {"?", "\u2191", "\u2193", "\u2190",
                                                             "\u2192"};

// The eight marks are 8 characters but 24 bytes, so size() would make a line that fits look too
// long.
std::string ColourOrder() {
  std::string order;
  for (int colour = 0; colour < 8; ++colour) order += kCoinMark;
  return order;
}

std::string Mode(int16_t gameMode) { return gameMode == 1 ? "Normal" : "Hard"; }

// `par` is read only in the known and improving states; in the others it need not hold anything
// meaningful.
std::string Par(const StatusFacts& facts) {
  switch (facts.parState) {
    case ParState::kKnown:
      return "Par " + std::to_string(facts.par);
    case ParState::kComputing:
      return "Par ...";
    case ParState::kImproving:
      // The 8 x 8 font has no ellipsis.
      return "Par " + std::to_string(facts.par) + "...";
    case ParState::kNone:
    case ParState::kUnavailable:
      break;
  }
  return "Par -";
}

std::string Best(const StatusFacts& facts) {
  return facts.best ? "Best " + std::to_string(*facts.best) : "Best -";
}

std::string Clicks(const StatusFacts& facts) { return "Clicks " + std::to_string(facts.clicks); }
std::string Flips(const StatusFacts& facts) { return "Flips " + std::to_string(facts.flips); }

// The parts two blanks apart, or one when two would not fit the line.
std::string Fit(const std::vector<std::string>& parts) {
  // The single blank is the last try and returns its text even when that is too long, so a caller
  // with a shorter wording to offer has to measure the result. The return after the loop is not
  // reached.
  for (const std::string_view gap : {"  ", " "}) {
    std::string text;
    for (const std::string& part : parts) {
      if (!text.empty()) text += gap;
      text += part;
    }
    if (CharacterCount(text) <= kStatusColumns || gap == " ") return text;
  }
  return {};
}

// The first of the candidates that fits the line; the last one else.
std::string FirstFitting(const std::vector<std::vector<std::string>>& candidates) {
  // Fit tries both gaps before the next candidate has its turn, so a fuller wording with single
  // blanks wins over a shorter one with double blanks.
  std::string text;
  for (const auto& parts : candidates) {
    text = Fit(parts);
    if (CharacterCount(text) <= kStatusColumns) break;
  }
  return text;
}

}  // namespace

int CharacterCount(std::string_view utf8) {
  int count = 0;
  for (const char c : utf8) {
    // In UTF-8 the bytes after a character's first have 10 as their top bits. Skipping them counts
    // characters: the coin mark is E2 96 A0 and counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

StatusFacts WithGameFacts(StatusFacts facts, const game::GameView& view) {
  facts.phase = view.CurrentPhase();
  facts.ending = view.HowEnded();
  facts.gameMode = view.GameMode();
  facts.clicks = view.PlayerClicks();
  facts.flips = view.PlayerFlips();
  facts.direction = view.CurrentDirection();
  facts.pointerIndex = view.PointerIndex();
  return facts;
}

StatusLine StatusText(const StatusFacts& facts) {
  StatusLine line;
  std::vector<std::string> first;
  std::vector<std::string> second;
  switch (facts.phase) {
    case game::Phase::kStarting:
    case game::Phase::kModePrompt: {
      // A note goes out as it stands, neither joined nor measured, so whoever sets it has to keep
      // it within kStatusColumns.
      line.first = facts.note.empty() ? Fit({"1 normal", "0 hard", "F1 help"}) : facts.note;
      std::vector<std::string> parts;
      if (facts.marks) parts.push_back("Marks on");
      if (facts.board_cs) parts.push_back("Board " + pc::FormatClockText(*facts.board_cs));
      parts.push_back("Colours " + ColourOrder());
      std::vector<std::string> shorter = parts;
      // The colours are pushed last and the clock just before them, so the clock is the last part
      // but one. A part added between them would be overwritten here.
      if (facts.board_cs) shorter[shorter.size() - 2] = pc::FormatClockText(*facts.board_cs);
      std::vector<std::string> shortest = shorter;
      shortest.back() = ColourOrder();
      line.second = FirstFitting({parts, shorter, shortest});
      return line;
    }
    case game::Phase::kPlaying: {
      // In hard play the compass hides the direction: so does the line. The
      // direction is named only when the pointer's own shape names it.
      const bool named = facts.pointerIndex >= 1 && facts.pointerIndex <= 4 &&
                         (facts.gameMode == 1 || facts.pointerIndex == facts.direction);
      // The range test in `named` also keeps the index inside the table. In hard play with pointer
      // 3 and direction 4 the shape does not match, so "?" is shown and gives nothing away.
      const std::string_view next = named ? kDirectionMarks[facts.pointerIndex] : "?";
      first = {Mode(facts.gameMode), Clicks(facts), Flips(facts), "Next " + std::string(next)};
      break;
    }
    case game::Phase::kWaitingForKey:
    case game::Phase::kCelebrating:
    case game::Phase::kClosingNotice:
    case game::Phase::kEnded:
      // Clicks brings its own word, so a win reads "Won: Clicks 12". An ending that is neither a
      // win nor a quit has no result to show, and the line offers the keys for another board.
      if (facts.ending == game::Ending::kWin) {
        first = {Mode(facts.gameMode), "Won: " + Clicks(facts), Flips(facts)};
      } else if (facts.ending == game::Ending::kQuit) {
        first = {Mode(facts.gameMode), "Quit: " + Clicks(facts), Flips(facts)};
      } else {
        first = {"F2 new board", "F3 same board"};
      }
      break;
  }
  second = {Par(facts), Best(facts)};
  if (facts.hints > 0) second.push_back("Hints " + std::to_string(facts.hints));
  line.first = facts.note.empty() ? Fit(first) : facts.note;
  // The board's clock where there is room: the colour order stays whole.
  std::vector<std::vector<std::string>> candidates;
  // From fullest to barest: first the word "Colours" is dropped, then the clock goes and the word
  // comes back, then both are gone. With "Par 12", "Best 15" and a clock of 11 characters, the
  // first list needs 43 even with single blanks, while the second fits with double ones at 38.
  if (facts.board_cs) {
    std::vector<std::string> withClock = second;
    withClock.push_back(pc::FormatClockText(*facts.board_cs));
    candidates.push_back(withClock);
    candidates.back().push_back("Colours " + ColourOrder());
    candidates.push_back(withClock);
    candidates.back().push_back(ColourOrder());
  }
  // These two are added with or without a clock, so the list is never empty and the eight marks
  // are in each candidate.
  candidates.push_back(second);
  candidates.back().push_back("Colours " + ColourOrder());
  candidates.push_back(second);
  candidates.back().push_back(ColourOrder());
  line.second = FirstFitting(candidates);
  return line;
}

}  // namespace player
