// What the page shows around the picture, read from the game's view and the
// machine and never written to them: where the game is (the mode prompt,
// play, a wait for a key...), the counts, the pointer, the clicks so far, in
// words the page reads straight from the module's memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/game_view.h"
#include "pc/machine.h"
#include "player/player_keys.h"

namespace host::web {

enum class PagePhase : int32_t {
  kStarting = 0,     // making the pieces
  kModePrompt = 1,   // "Press 1 for normal or 0 for hard"
  kPlaying = 2,      // the board and the pointer
  kWaiting = 3,      // "Hit any key" after a quit or a win
  kCelebrating = 4,  // the win's flashing, ended by any key
  kEnded = 5,        // the closing notice (or the error) stays
};

enum class PageOutcome : int32_t { kNone = 0, kQuit = 1, kWin = 2 };

// The words the page reads from the module's memory, in this order.
struct PageState {
  enum Word : int {
    kPhase,
    kMode,  // the game's GameMode once chosen (1 normal, 0 hard), else -1
    kClicks,
    kFlips,
    kDirection,     // 1 up, 2 down, 3 left, 4 right
    kPointerIndex,  // the shape shown: 0 the compass, else the direction
    kPointerShown,
    kPointerX,  // the hot spot in driver units
    kPointerY,
    kClock_cs,
    kClicksRecorded,
    kOutcome,
    kStatus,       // the exit status once ended, else -1
    kTicks,        // the BIOS tick count: the emulated clock
    kPointerRows,  // 16 words: the pointer's cursor mask, a word a row
    kCount = kPointerRows + 16,
  };
  std::array<int32_t, kCount> words{};
};

// The names page.js knows the phases, the outcomes and the state's words by,
// in the order of their numbers (page_facts.h).
std::span<const player::EnumName> PagePhaseNames();
std::span<const player::EnumName> PageOutcomeNames();
std::span<const std::string_view> StateWordNames();

// The colours of the eight coins as the screen shows them, 0xRRGGBB.
std::array<uint32_t, game::kPieceColours> CoinColours();

class PageView {
 public:
  void Start(uint32_t clock_cs);
  // At every poll: cheap, it only follows the counts and the clicks.
  void Observe(const game::Game& game, const pc::Machine& machine);
  // When the page asks: also where the game is, from the game's own view.
  const PageState& Update(const game::Game& game, const pc::Machine& machine);
  void End(int status);

  const PageState& State() const { return state_; }
  bool Ended() const { return ended_; }
  // Column, row, column, row...: the cells of the clicks in the order made.
  const std::vector<int32_t>& Clicks() const { return clicks_; }

 private:
  static PagePhase PhaseOf(game::Phase phase);

  PageState state_;
  std::vector<int32_t> clicks_;
  int lastClickCount_ = 0;
  bool ended_ = false;
};

}  // namespace host::web
