// Which of the page's buttons for the game are shown, which take a press
// and which is the one to press, by where the game is: the page only sets
// the buttons by these bits (page.js).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/web/page_view.h"
#include "player/player_keys.h"

namespace host::web {

// Each a bit of PageButtons, named by the button's id on the page.
enum class PageButton : uint8_t {
  kResume,  // a game kept from the last visit, to continue
  kNormal,
  kHard,
  kDaily,
  kHint,
  kUndo,
  kRedo,
  kQuit,
  kContinue,  // past the game's "Hit any key"
  kShareText,
  kNewBoard,
};
std::span<const player::EnumName> PageButtonNames();

// What beside the page's state decides the buttons.
struct ButtonFacts {
  // The game's run is over: its closing notice stays.
  bool ended = false;
  // A daily game's line to share is there.
  bool shareText = false;
  // The clicks an undo can take back and a redo make again.
  int undo = 0;
  int redo = 0;
  // A game kept from the last visit is offered.
  bool offer = false;
  // At the closing notice of a quit, Undo may take the Escape back.
  bool quitHeld = false;
  // The browser runs workers, which hints need.
  bool hintAvailable = false;
};

struct PageButtons {
  uint32_t shown = 0;
  uint32_t live = 0;  // shown or not, a press is taken
  uint32_t main = 0;  // the presses the page leads to
};
PageButtons ButtonsFor(const PageState& state, const ButtonFacts& facts);

constexpr uint32_t BitOf(PageButton button) { return uint32_t{1} << static_cast<int>(button); }

// A button of the page (by its id) that does what a key of the key table
// does: its label names the first key of the table's first row of that
// action ("Hint (H)").
struct ButtonKey {
  std::string_view id;
  player::KeyAction action;
};
std::span<const ButtonKey> ButtonKeys();

}  // namespace host::web
