/*
 * Works out, from the phase, the pointer word and a few facts about the game, three bit masks: the
 * buttons shown, those that take a press and those the page leads to. ButtonsFor keeps nothing
 * between calls and tests for each mask separately, so a button can be live or main without being
 * shown. The two tables are constants, so the spans handed out stay valid; page_facts.cpp writes
 * both into the page's script.
 */
#include "host/web/page_buttons.h"

#include <array>

namespace host::web {

namespace {

constexpr std::array kButtonNames = {
    player::EnumName{static_cast<int>(PageButton::kResume), "resume"},
    player::EnumName{static_cast<int>(PageButton::kNormal), "normal"},
    player::EnumName{static_cast<int>(PageButton::kHard), "hard"},
    player::EnumName{static_cast<int>(PageButton::kDaily), "daily"},
    player::EnumName{static_cast<int>(PageButton::kHint), "hint"},
    player::EnumName{static_cast<int>(PageButton::kUndo), "undo"},
    player::EnumName{static_cast<int>(PageButton::kRedo), "redo"},
    player::EnumName{static_cast<int>(PageButton::kQuit), "quit"},
    player::EnumName{static_cast<int>(PageButton::kContinue), "continue"},
    player::EnumName{static_cast<int>(PageButton::kShareText), "shareText"},
    player::EnumName{static_cast<int>(PageButton::kNewBoard), "newBoard"},
};

// These ids are not tied to PageButton's bits: sameBoard, helpButton and statisticsButton have a
// row but no bit, while normal, hard and continue have a bit but no row. The action kContinue
// belongs to resume here, not to the continue button.
constexpr std::array kButtonKeys = {
    ButtonKey{"hint", player::KeyAction::kHint},
    ButtonKey{"quit", player::KeyAction::kToGame},
    ButtonKey{"newBoard", player::KeyAction::kNewBoard},
    ButtonKey{"sameBoard", player::KeyAction::kSameBoard},
    ButtonKey{"helpButton", player::KeyAction::kShowHelp},
    ButtonKey{"statisticsButton", player::KeyAction::kShowStatistics},
    ButtonKey{"daily", player::KeyAction::kDailyBoard},
    ButtonKey{"shareText", player::KeyAction::kCopyShareText},
    ButtonKey{"undo", player::KeyAction::kUndo},
    ButtonKey{"redo", player::KeyAction::kRedo},
    ButtonKey{"resume", player::KeyAction::kContinue},
};

}  // namespace

std::span<const player::EnumName> PageButtonNames() { return kButtonNames; }

std::span<const ButtonKey> ButtonKeys() { return kButtonKeys; }

PageButtons ButtonsFor(const PageState& state, const ButtonFacts& facts) {
  const auto phase = static_cast<PagePhase>(state.words[PageState::kPhase]);
  const bool pointing = state.words[PageState::kPointerShown] != 0;
  const bool playing = phase == PagePhase::kPlaying;
  PageButtons buttons;
  const auto show = [&buttons](PageButton button, bool shown) {
    if (shown) buttons.shown |= BitOf(button);
  };
  show(PageButton::kResume, facts.offer);
  show(PageButton::kNormal, phase == PagePhase::kModePrompt);
  show(PageButton::kHard, phase == PagePhase::kModePrompt);
  show(PageButton::kDaily, phase == PagePhase::kModePrompt);
  show(PageButton::kHint, playing && facts.hintAvailable);
  // Undo here takes back the Escape and not a click, so it is shown and live even with facts.undo
  // at 0 and no pointer.
  const bool quitBack = phase == PagePhase::kEnded && facts.quitHeld;
  show(PageButton::kUndo, playing || quitBack);
  show(PageButton::kRedo, playing);
  show(PageButton::kQuit, playing);
  show(PageButton::kContinue, phase == PagePhase::kWaiting || phase == PagePhase::kCelebrating);
  show(PageButton::kShareText, facts.ended && facts.shareText);
  show(PageButton::kNewBoard, true);
  // Hints, undo and redo wait for the game's pointer, the board still.
  buttons.live = ~(BitOf(PageButton::kHint) | BitOf(PageButton::kUndo) | BitOf(PageButton::kRedo));
  if (pointing) buttons.live |= BitOf(PageButton::kHint);
  if ((pointing && facts.undo > 0) || quitBack) buttons.live |= BitOf(PageButton::kUndo);
  // With the pointer shown, undo at 0 and redo at 2, this bit is set while kUndo's stays clear.
  if (pointing && facts.redo > 0) buttons.live |= BitOf(PageButton::kRedo);
  // The way on from where the game is: a new board once it has ended.
  buttons.main = BitOf(PageButton::kResume) | BitOf(PageButton::kNormal) |
                 BitOf(PageButton::kContinue) | BitOf(PageButton::kShareText);
  // kNewBoard is shown in every phase, but before the end it is not main, so it doesn't compete
  // with the buttons that carry the present game on.
  if (phase == PagePhase::kEnded) buttons.main |= BitOf(PageButton::kNewBoard);
  return buttons;
}

}  // namespace host::web
