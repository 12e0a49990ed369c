// The player's input on its way to the machine, for a host that follows the
// real clock: pointer moves, buttons (the mouse's, or Space and Enter held
// as the left one) and keys are held (player/held_input.h) and handed over
// at each poll as the game can hear them, logged for the session and
// written to a recording as they go. The arrows step the pointer from cell
// to cell. A hint moves the pointer to its cell when it comes and marks the
// cell a moment; a keyboard click made while a hint is on its way waits for
// it, so that H and then Space click the hinted cell.
//
// It owns no window and no event: the front end turns its events into
// these calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/game.h"
#include "host/common/latency_trace.h"
#include "host/common/script_recorder.h"
#include "pc/key_codes.h"
#include "pc/machine.h"
#include "player/board_geometry.h"
#include "player/held_input.h"
#include "player/player_keys.h"
#include "player/session.h"

namespace host {

// The cell an arrow steps the pointer to, from the cell the game reads
// under the hot spot (clamped to the board), staying at the edge; none for
// a key that is not an arrow.
std::optional<player::BoardCell> ArrowStep(int x_units, int y_units, player::PlayerKey arrow);

class PlayerInput {
 public:
  // The key a keyboard click is held by: its key-up lets the button go.
  // kNoKey for a click typed as a character, which has no key-up.
  static constexpr int32_t kNoKey = 0;

  // `pressed` hears of each button press the keyboard or a hint makes, as
  // the front end hears of the mouse's (to await its answer on the screen).
  PlayerInput(LatencyTrace& trace, std::function<void(const pc::Machine&)> pressed)
      : trace_(trace), pressed_(std::move(pressed)) {}

  // A new machine: no button is down on it, no press is on its way, no
  // hint is marked.
  void ForgetTheLastMachine();
  // What is held and not delivered is dropped (a new game); StartAfresh
  // forgets too what the held input followed of the last machine's game.
  void DropHeld() { held_.Clear(); }
  void StartAfresh() { held_ = player::HeldInput{}; }
  // The pointer stands where the machine has it (a game played again).
  void PointerFrom(const pc::Machine& machine);

  void MoveTo(int x_units, int y_units);
  void SetButton(const pc::Machine& machine, uint16_t bit, bool down);
  bool ButtonDown(uint16_t bit) const { return (buttonsDown_ & bit) != 0; }
  // Every button up, and no keyboard click waiting.
  void ReleaseButtons();
  void PressKey(const pc::KeyPress& key, std::string scriptName);

  // Space or Enter pressed as the left button, held by `key`; it waits for
  // a hint that is on its way.
  void KeyClick(const pc::Machine& machine, bool hintWaiting, int32_t key);
  void KeyUp(const pc::Machine& machine, int32_t key);
  void StepPointer(const pc::Machine& machine, player::PlayerKey arrow);

  // The hint the session waits to give, for the position the game waits in.
  // True when a cell is newly marked (the picture and the strip change).
  bool ServeHint(const pc::Machine& machine, player::Session& session, const game::Game* game,
                 std::chrono::nanoseconds now);
  // The hinted cell while it is marked.
  std::optional<player::BoardCell> HintMark(std::chrono::nanoseconds now) const;
  std::optional<std::chrono::nanoseconds> HintMarkUntil() const;
  // The mark goes after a moment, or at once when the game takes a click;
  // true when it went now.
  bool DropHintMark(std::chrono::nanoseconds now, const game::Game* game);

  player::PollFacts FactsAt(const game::Game* game, const pc::Machine& machine, pc::PollKind kind,
                            bool idle) const;
  bool Ready(const player::PollFacts& facts) const { return held_.Ready(facts); }
  bool Empty() const { return held_.Empty(); }
  // Hands the machine what the game can hear now, logged and recorded.
  void Deliver(pc::Machine& machine, const player::PollFacts& facts, player::Session& session,
               ScriptRecorder* recorder);

 private:
  // A release needs no machine: only a press notes the driver's state.
  void PushButton(uint16_t bit, bool down);
  void PressLeft(const pc::Machine& machine);
  void ClickAfterHint(const pc::Machine& machine);

  LatencyTrace& trace_;
  std::function<void(const pc::Machine&)> pressed_;
  player::HeldInput held_;
  uint16_t buttonsDown_ = 0;
  // Where the last move handed to the machine put the pointer.
  int deliveredX_units_ = 0;
  int deliveredY_units_ = 0;
  // The read that takes the last press off the driver changes this.
  uint64_t pressGeneration_ = 0;
  bool pressUnread_ = false;
  // A keyboard click held until the hint before it is answered, and
  // whether its key is already up.
  bool clickAfterHint_ = false;
  bool clickReleased_ = false;
  int32_t buttonKey_ = kNoKey;
  // The hinted cell is marked around the game's picture until then, or
  // until the game takes a click.
  std::optional<player::BoardCell> hintMark_;
  int hintMarkClicks_ = 0;
  std::chrono::nanoseconds hintMarkUntil_{};
};

}  // namespace host
