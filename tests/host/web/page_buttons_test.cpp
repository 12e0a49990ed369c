// Which of the page's buttons for the game are shown, take a press and
// lead, by where the game is.
#include "host/web/page_buttons.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using host::web::BitOf;
using host::web::ButtonFacts;
using host::web::PageButton;
using host::web::PagePhase;
using host::web::PageState;

// Sets just the two words the cases vary; the other words stay as PageState's own defaults leave
// them, so no case may rest on them.
PageState StateOf(PagePhase phase, bool pointerShown) {
  PageState state;
  state.words[PageState::kPhase] = static_cast<int32_t>(phase);
  state.words[PageState::kPointerShown] = pointerShown ? 1 : 0;
  return state;
}

// Folds the listed buttons into one mask, so that a set is compared as a single number: a button
// too many fails a case as surely as one missing.
uint32_t Bits(std::initializer_list<PageButton> buttons) {
  uint32_t bits = 0;
  for (const PageButton button : buttons) bits |= BitOf(button);
  return bits;
}

// The arguments go by position, with two ints between the bools, so a swapped pair still compiles.
// The fact quitHeld is not among them: it keeps its default unless QuitHeld below sets it.
ButtonFacts Facts(bool ended, bool shareText, int undo, int redo, bool offer, bool hints) {
  ButtonFacts facts;
  facts.ended = ended;
  facts.shareText = shareText;
  facts.undo = undo;
  facts.redo = redo;
  facts.offer = offer;
  facts.hintAvailable = hints;
  return facts;
}

// Takes the facts by value and gives back the changed copy, so it can wrap a Facts call inside the
// table.
ButtonFacts QuitHeld(ButtonFacts facts) {
  facts.quitHeld = true;
  return facts;
}

TEST(PageButtons, FollowWhereTheGameIs) {
  using enum PageButton;
  // The complement also sets the bits above the last button, and the test compares whole words, so
  // ButtonsFor has to set them too. Live does not mean shown: while starting, kQuit is live though
  // only kNewBoard is shown.
  const uint32_t kAlwaysLive = ~Bits({kHint, kUndo, kRedo});
  // Leading is not narrowed to the buttons shown either. The ended cases alone add kNewBoard to
  // these four.
  const uint32_t kLeading = Bits({kResume, kNormal, kContinue, kShareText});
  struct Case {
    const char* what;
    PageState state;
    ButtonFacts facts;
    uint32_t shown;
    uint32_t live;
    uint32_t main;
  };
  // Undo and redo need both a count above zero and the pointer up: counts 2 and 1 make every bit
  // live with the pointer shown, and leave all three of kHint, kUndo and kRedo dead during the
  // flip. The exception is a held quit, where undo is live in the ended phase without the pointer.
  const std::vector<Case> cases = {
      {"starting", StateOf(PagePhase::kStarting, false), Facts(false, false, 0, 0, false, true),
       Bits({kNewBoard}), kAlwaysLive, kLeading},
      {"the mode prompt, a kept game offered", StateOf(PagePhase::kModePrompt, false),
       Facts(false, false, 0, 0, true, true), Bits({kResume, kNormal, kHard, kDaily, kNewBoard}),
       kAlwaysLive, kLeading},
      {"playing, the pointer up, clicks to undo and redo", StateOf(PagePhase::kPlaying, true),
       Facts(false, false, 2, 1, false, true), Bits({kHint, kUndo, kRedo, kQuit, kNewBoard}), ~0U,
       kLeading},
      {"playing, nothing to undo or redo", StateOf(PagePhase::kPlaying, true),
       Facts(false, false, 0, 0, false, true), Bits({kHint, kUndo, kRedo, kQuit, kNewBoard}),
       kAlwaysLive | Bits({kHint}), kLeading},
      {"a flip under way: hints, undo and redo wait", StateOf(PagePhase::kPlaying, false),
       Facts(false, false, 2, 1, false, true), Bits({kHint, kUndo, kRedo, kQuit, kNewBoard}),
       kAlwaysLive, kLeading},
      {"playing where the browser has no workers", StateOf(PagePhase::kPlaying, true),
       Facts(false, false, 0, 0, false, false), Bits({kUndo, kRedo, kQuit, kNewBoard}),
       kAlwaysLive | Bits({kHint}), kLeading},
      {"the game's wait for a key", StateOf(PagePhase::kWaiting, false),
       Facts(false, false, 3, 0, false, true), Bits({kContinue, kNewBoard}), kAlwaysLive, kLeading},
      {"the win's flashing", StateOf(PagePhase::kCelebrating, false),
       Facts(false, false, 3, 0, false, true), Bits({kContinue, kNewBoard}), kAlwaysLive, kLeading},
      {"the closing notice", StateOf(PagePhase::kEnded, false),
       Facts(true, false, 3, 0, false, true), Bits({kNewBoard}), kAlwaysLive,
       kLeading | Bits({kNewBoard})},
      {"the closing notice of a quit, its Escape to take back", StateOf(PagePhase::kEnded, false),
       QuitHeld(Facts(true, false, 3, 0, false, true)), Bits({kUndo, kNewBoard}),
       ~Bits({kHint, kRedo}), kLeading | Bits({kNewBoard})},
      {"the closing notice of a daily game", StateOf(PagePhase::kEnded, false),
       Facts(true, true, 3, 0, false, true), Bits({kShareText, kNewBoard}), kAlwaysLive,
       kLeading | Bits({kNewBoard})},
      {"a line to share before the end", StateOf(PagePhase::kWaiting, false),
       Facts(false, true, 3, 0, false, true), Bits({kContinue, kNewBoard}), kAlwaysLive, kLeading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const host::web::PageButtons buttons = host::web::ButtonsFor(c.state, c.facts);
    EXPECT_EQ(buttons.shown, c.shown);
    EXPECT_EQ(buttons.live, c.live);
    EXPECT_EQ(buttons.main, c.main);
  }
}

// The page sets each button by its id, as the names have them.
TEST(PageButtons, EachButtonHasItsIdInOrder) {
  const auto names = host::web::PageButtonNames();
  // Holds kNewBoard to be the last button: one added after it makes the list longer than this and
  // fails here, before the loop.
  ASSERT_EQ(names.size(), static_cast<size_t>(PageButton::kNewBoard) + 1);
  for (size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(names[k].value, static_cast<int>(k));
    EXPECT_FALSE(names[k].name.empty());
  }
}

}  // namespace
