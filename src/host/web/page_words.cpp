/*
 * Turns the page's state words into text, and the player's keys into what they mean on the page.
 * WordsFor picks a sentence and a title by phase, adds the note, and words the next flip
 * separately. Nothing is kept between calls, so the same state and note give the same words.
 */
#include "host/web/page_words.h"

#include <array>
#include <string_view>
#include <utility>

namespace host::web {

namespace {

// By the pointer's shape: 0 the compass, then the directions.
constexpr std::array<std::string_view, 5> kDirectionNames = {"hidden", "up", "down", "left",
                                                             "right"};

// Adds an "s" for every count but one: "0 clicks", "1 click", "2 clicks".
std::string Plural(int count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

std::string NextFlip(int32_t pointerIndex) {
  if (pointerIndex == 0) return "Next flip: hidden by the compass";
  // The cast turns a negative index into a huge one, so this single comparison rejects both -1 and
  // 5, and the text is then empty.
  const auto index = static_cast<size_t>(pointerIndex);
  return index < kDirectionNames.size() ? "Next flip: " + std::string(kDirectionNames[index]) : "";
}

// What it says, and the title.
std::pair<std::string, std::string> WordsOf(const PageState& state) {
  const auto& w = state.words;
  const int clicks = w[PageState::kClicks];
  const std::string counts = Plural(clicks, "click") + ", " + Plural(w[PageState::kFlips], "flip");
  const bool won = w[PageState::kOutcome] == static_cast<int32_t>(PageOutcome::kWin);
  switch (static_cast<PagePhase>(w[PageState::kPhase])) {
    case PagePhase::kStarting:
      return {"Making the pieces", "Tessaro"};
    case PagePhase::kModePrompt:
      return {"Choose normal (1) or hard (0) play", "Tessaro"};
    case PagePhase::kPlaying: {
      // Only 0 is hard; anything else, -1 included, reads as normal.
      std::string says = w[PageState::kMode] == 0 ? "Hard play: " : "Normal play: ";
      says += counts;
      const auto index = static_cast<size_t>(w[PageState::kPointerIndex]);
      // A hidden pointer leaves the flip out. Hard play with 3 clicks, 1 flip and shape 1 shown
      // gives "Hard play: 3 clicks, 1 flip, next flip up".
      if (w[PageState::kPointerShown] != 0 && index < kDirectionNames.size()) {
        says += ", next flip " + std::string(kDirectionNames[index]);
      }
      return {says, "Tessaro - " + Plural(clicks, "click")};
    }
    case PagePhase::kCelebrating:
      return {"You win! " + counts + ". Any key or Continue",
              "Tessaro - won in " + Plural(clicks, "click")};
    case PagePhase::kWaiting:
      // The wait for a key follows a win as well as a quit, so the outcome word decides.
      if (won) return {"You win! " + counts, "Tessaro - won in " + Plural(clicks, "click")};
      return {"Game ended: " + counts, "Tessaro - ended after " + Plural(clicks, "click")};
    case PagePhase::kEnded:
      break;
  }
  return {"The game has ended: new board or the same board again", "Tessaro - game over"};
}

}  // namespace

PageWords WordsFor(const PageState& state, std::string_view note) {
  auto [says, title] = WordsOf(state);
  // The note goes into the sentence only; the title stays as it was.
  if (!note.empty()) says += ". " + std::string(note);
  return {std::move(says), std::move(title), NextFlip(state.words[PageState::kPointerIndex])};
}

player::PlayerKey PageKey(player::PlayerKey key, bool afterRun) {
  using player::PlayerKey;
  switch (key) {
    case PlayerKey::kNewBoard:
      return PlayerKey::kNewBoardAtPrompt;
    case PlayerKey::kSameBoard:
      return PlayerKey::kSameBoardAtPrompt;
    case PlayerKey::kLetterN:
      return afterRun ? PlayerKey::kNewBoardAtPrompt : key;
    case PlayerKey::kLetterR:
      return afterRun ? PlayerKey::kSameBoardAtPrompt : key;
    // The prompt keys come through here unchanged, so mapping a key twice gives the same as
    // mapping it once.
    default:
      return key;
  }
}

}  // namespace host::web
