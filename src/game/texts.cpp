// The texts the game shows off the board: the vertical banner and key hint,
// the two counters, and the closing notice.
#include <cstdlib>

#include "game/game.h"

namespace game {

namespace {
constexpr int kVerticalColumn = 39;
constexpr int kWhite = 15;
constexpr int kFirstCounterRow = 13;
constexpr int kLastCounterRow = 24;
}  // namespace

void Game::PrintVertical(const std::string& text) {
  screen.SetTextColour(kWhite);
  const size_t pairs = (text.size() + 1) / 2;
  for (size_t k = 1; k <= pairs; ++k) {
    screen.MoveTextCursor(static_cast<int>(k), kVerticalColumn);
    screen.PrintText(std::string_view(text).substr(2 * k - 2, 2), false);
  }
}

void Game::ShowCounter(const std::string& label, const int16_t& value, const int16_t& digits,
                       const int16_t& column, const int16_t& colour) {
  // The magnitude is taken as a wider integer: that of -32768 does not fit
  // in 16 bits and shows as 32768.
  std::string t = std::to_string(std::abs(int{value}));
  const size_t width = static_cast<size_t>(std::max<int16_t>(digits, 0));
  if (t.size() < width) t = std::string(width - t.size(), '0') + t;
  const std::string s = label + t;
  screen.SetTextColour(colour);
  for (int row = kFirstCounterRow; row <= kLastCounterRow; ++row) {
    screen.MoveTextCursor(row, column);
    const size_t index = static_cast<size_t>(row - kFirstCounterRow);
    // A row past the end of the text keeps what it showed.
    if (index < s.size()) screen.PrintText(std::string_view(s).substr(index, 1), false);
  }
}

void Game::DiscardKeys() {
  while (!keyboard.ReadKey().empty()) {
  }
}

void Game::ShowClosingNotice() {
  Progress.phase = Phase::kClosingNotice;
  screen.SetTextMode();
  const auto& notice = ClosingNotice();
  for (int row = 2; row <= 24; ++row) {
    screen.MoveTextCursor(row, 1);
    // Each line fills its row: the cursor is left pending past the end of
    // row 24 and nothing scrolls.
    screen.PrintText(notice[row - 2], false);
  }
  // Takes the key that ended the caller's wait, which that wait left
  // waiting, and any other.
  DiscardKeys();
}

}  // namespace game
