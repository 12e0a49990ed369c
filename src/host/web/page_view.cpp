/*
 * Keeps a snapshot of the game for the page, as an array of 32-bit words and a list of clicked
 * cells. Start resets both for a run, Observe follows the counts and clicks from poll to poll, and
 * Update calls Observe and then puts the game view's own answers over some of the same words.
 * Between two Updates those words therefore hold Observe's raw counts again. The game and the
 * machine are only read.
 */
#include "host/web/page_view.h"

#include "game/game_view.h"

namespace host::web {

namespace {

constexpr std::array kPhaseNames = {
    player::EnumName{static_cast<int>(PagePhase::kStarting), "starting"},
    player::EnumName{static_cast<int>(PagePhase::kModePrompt), "prompt"},
    player::EnumName{static_cast<int>(PagePhase::kPlaying), "playing"},
    player::EnumName{static_cast<int>(PagePhase::kWaiting), "waiting"},
    player::EnumName{static_cast<int>(PagePhase::kCelebrating), "celebrating"},
    player::EnumName{static_cast<int>(PagePhase::kEnded), "ended"},
};

constexpr std::array kOutcomeNames = {
    player::EnumName{static_cast<int>(PageOutcome::kNone), "none"},
    player::EnumName{static_cast<int>(PageOutcome::kQuit), "quit"},
    player::EnumName{static_cast<int>(PageOutcome::kWin), "win"},
};

// The words before the pointer's rows, in the order of PageState::Word.
constexpr std::array<std::string_view, PageState::kPointerRows> kStateWords = {
    "phase",          "mode",         "clicks",   "flips",    "direction",
    "pointerIndex",   "pointerShown", "pointerX", "pointerY", "clock_cs",
    "clicksRecorded", "outcome",      "status",   "ticks",
};

}  // namespace

std::span<const player::EnumName> PagePhaseNames() { return kPhaseNames; }

std::span<const player::EnumName> PageOutcomeNames() { return kOutcomeNames; }

std::span<const std::string_view> StateWordNames() { return kStateWords; }

std::array<uint32_t, game::kPieceColours> CoinColours() {
  // A coin of colour c is drawn in screen colour c + 2, of the default palette.
  constexpr int kScreenColourOffset = 2;
  // With the offset of 2, coin 0 takes palette entry 2 and coin 5 takes entry 7.
  std::array<uint32_t, game::kPieceColours> colours{};
  for (int c = 0; c < game::kPieceColours; ++c) {
    colours[c] = pc::kStandardColours[static_cast<size_t>(c + kScreenColourOffset)];
  }
  return colours;
}

// Clearing the words already gives phase starting and outcome none, both 0. Mode and status need
// -1 instead, because 0 is a real value there: hard play, or an exit status of 0.
void PageView::Start(uint32_t clock_cs) {
  state_ = {};
  clicks_.clear();
  lastClickCount_ = 0;
  ended_ = false;
  state_.words[PageState::kMode] = -1;
  state_.words[PageState::kStatus] = -1;
  state_.words[PageState::kClock_cs] = static_cast<int32_t>(clock_cs);
}

void PageView::Observe(const game::Game& game, const pc::Machine& machine) {
  // The game counts a click and then flips, and reads the pointer's cell
  // again only on its next pass: every poll between sees the clicked cell.
  const game::GameView view(game);
  if (view.ClickCount() != lastClickCount_) {
    // The game holds only its current cell, so a cell can be paired with a click only when the
    // count rose by exactly one. If polls see the counts 1, 2, 4, 5, the cells of clicks 1, 2 and
    // 5 are kept and clicksRecorded is 3 against 5 clicks. A reader can compare the two words to
    // learn whether the list is complete.
    if (view.ClickCount() == lastClickCount_ + 1) {
      clicks_.push_back(game.CurrentColumn);
      clicks_.push_back(game.CurrentRow);
    }
    // Taken over even when no cell was kept, so that recording goes on with the next click.
    lastClickCount_ = view.ClickCount();
  }
  auto& w = state_.words;
  w[PageState::kClicks] = view.ClickCount();
  w[PageState::kFlips] = view.FlipCount();
  w[PageState::kDirection] = view.CurrentDirection();
  w[PageState::kPointerIndex] = view.PointerIndex();
  // Each click is two entries, column then row: six entries are three clicks.
  w[PageState::kClicksRecorded] = static_cast<int32_t>(clicks_.size() / 2);
  w[PageState::kTicks] = static_cast<int32_t>(machine.Clock().TickCount());
  const pc::MouseDriver& mouse = machine.Mouse();
  w[PageState::kPointerShown] = mouse.PointerShown() ? 1 : 0;
  w[PageState::kPointerX] = mouse.X();
  w[PageState::kPointerY] = mouse.Y();
  // The cursor mask is the second half of the picture: row 0 is entry 16, row 15 is entry 31.
  for (int row = 0; row < 16; ++row) w[PageState::kPointerRows + row] = mouse.Picture()[16 + row];
}

const PageState& PageView::Update(const game::Game& game, const pc::Machine& machine) {
  Observe(game, machine);
  const game::GameView view(game);
  auto& w = state_.words;
  w[PageState::kPhase] = static_cast<int32_t>(PhaseOf(view.CurrentPhase()));
  // Once End has been called this wins over whatever phase the game was left in.
  if (ended_) w[PageState::kPhase] = static_cast<int32_t>(PagePhase::kEnded);
  switch (view.HowEnded()) {
    case game::Ending::kNone:
    // A trap is neither a quit nor a win, and the page has no outcome for it.
    case game::Ending::kTrap:
      w[PageState::kOutcome] = static_cast<int32_t>(PageOutcome::kNone);
      break;
    case game::Ending::kQuit:
      w[PageState::kOutcome] = static_cast<int32_t>(PageOutcome::kQuit);
      break;
    case game::Ending::kWin:
      w[PageState::kOutcome] = static_cast<int32_t>(PageOutcome::kWin);
      break;
  }
  // Until the prompt is answered the mode must read -1, since 0 would tell the page that hard play
  // was chosen.
  const bool modeChosen = view.CurrentPhase() != game::Phase::kStarting &&
                          view.CurrentPhase() != game::Phase::kModePrompt;
  w[PageState::kMode] = modeChosen ? view.GameMode() : -1;
  // The summary's counts once the game is over: the celebration's flips are
  // not the player's.
  w[PageState::kClicks] = view.PlayerClicks();
  w[PageState::kFlips] = view.PlayerFlips();
  // Replaces the mouse driver's answer, which Observe wrote earlier in this same call.
  w[PageState::kPointerShown] = view.PointerShown() ? 1 : 0;
  return state_;
}

// Ended() is true at once, but the phase word changes only at the next Update.
void PageView::End(int status) {
  ended_ = true;
  state_.words[PageState::kStatus] = status;
}

PagePhase PageView::PhaseOf(game::Phase phase) {
  switch (phase) {
    case game::Phase::kStarting:
      return PagePhase::kStarting;
    case game::Phase::kModePrompt:
      return PagePhase::kModePrompt;
    case game::Phase::kPlaying:
      return PagePhase::kPlaying;
    case game::Phase::kWaitingForKey:
      return PagePhase::kWaiting;
    case game::Phase::kCelebrating:
      return PagePhase::kCelebrating;
    // The page shows both as ended. They leave the switch for the return below it, which also
    // gives a phase outside the enum a defined result.
    case game::Phase::kClosingNotice:
    case game::Phase::kEnded:
      break;
  }
  return PagePhase::kEnded;
}

}  // namespace host::web
