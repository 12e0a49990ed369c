// What the player does, held until the game can hear it.
//
// The game hears a press only at certain moments: it reads the mouse's
// button once a pass of its main loop, and only while the pointer is shown;
// during a flip it does not look, and the wait for the button's release that
// follows the flip takes a press made meanwhile as the old one still held.
// The celebration throws away the keys typed before it and then reads one
// key a pass, and a summary's wait for any key counts only the presses made
// after it began. A press that reaches the machine at another moment is lost
// without a sign.
//
// So a host puts what the player does here, in the order it happened, and at
// every poll delivers what may go now: a key or button press only when the
// game will hear it, one press at a time (the next waits until the game has
// acted on it), and the moves and releases behind a press only after it, so
// that a press made while the game was busy becomes the next click at the
// place where it was made, never silently lost. A press the game never
// hears where it is (a click during the summary) goes through as it is, as it
// always has. The recording of a window is made from what is delivered, so
// it replays headless to the same end.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/game_view.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace player {

struct HeldAction {
  enum class Kind : uint8_t { kKey, kMove, kButton };
  Kind kind = Kind::kMove;
  // kKey.
  pc::KeyStroke stroke;
  bool entersBuffer = true;
  std::string scriptName;  // the key's name in a script, for a recording
  // kMove: the pointer's hot spot in driver units.
  int x_units = 0;
  int y_units = 0;
  // kButton.
  uint16_t buttonBit = 0;
  bool down = false;

  bool IsPress() const { return kind == Kind::kKey || (kind == Kind::kButton && down); }
};

// What the game is doing at a poll, as far as what it hears goes.
struct PollFacts {
  game::Phase phase = game::Phase::kStarting;
  pc::PollKind kind = pc::PollKind::kInput;
  bool idle = false;
  bool pointerShown = false;
  bool keysWaiting = false;  // the keyboard buffer holds a key
  // A button press the program has not read from the driver yet.
  bool pressUnread = false;
};

PollFacts FactsAt(const game::GameView& view, const pc::Machine& machine, pc::PollKind kind,
                  bool idle);

enum class Hearing : uint8_t {
  kNow,    // the game will take the press at this poll or the next
  kLater,  // hold it: the game is busy, or would throw it away
  kNever,  // the game does not listen for it here: it goes through as it is
};

// Whether a press would be heard. `celebrationReading`: a poll of the clock
// has come since the celebration began, so its keys are no longer thrown
// away, and no key has been given to it yet (the first one it reads ends it).
Hearing HearingOf(const HeldAction& press, const PollFacts& facts, bool celebrationReading);

class HeldInput {
 public:
  void Push(const HeldAction& action);

  // At every poll, before the program sees it: passes `apply` what may reach
  // the machine now, in order. Returns whether anything went.
  template <typename Apply>
  bool Deliver(const PollFacts& facts, Apply&& apply) {
    Follow(facts);
    bool any = false;
    while (!queue_.empty() && !Unseen(facts)) {
      const HeldAction& front = queue_.front();
      if (front.IsPress()) {
        const Hearing hearing = HearingOf(front, facts, CelebrationReading(facts));
        if (hearing == Hearing::kLater) break;
        if (hearing == Hearing::kNow) Delivered(front, facts);
        apply(front);
        queue_.pop_front();
        any = true;
        // The game must act on this press before it sees the next.
        if (hearing == Hearing::kNow) break;
        continue;
      }
      apply(front);
      queue_.pop_front();
      any = true;
    }
    return any;
  }

  // Whether Deliver would pass anything on at a poll of these facts.
  bool Ready(const PollFacts& facts) const;

  // Presses waiting for the game.
  int HeldPresses() const;
  // The last move held, where the pointer goes once all has gone; null when
  // none is.
  const HeldAction* LastMove() const;
  bool Empty() const { return queue_.empty(); }
  void Clear() { queue_.clear(); }

 private:
  void Follow(const PollFacts& facts);
  void Delivered(const HeldAction& press, const PollFacts& facts);
  // A press delivered has not been taken yet: what came after it waits, so
  // that the pointer stays where the press was made until the game has read
  // it.
  bool Unseen(const PollFacts& facts);
  bool StillUnseen(const PollFacts& facts) const;
  bool CelebrationReading(const PollFacts& facts) const;

  std::deque<HeldAction> queue_;
  game::Phase lastPhase_ = game::Phase::kStarting;
  bool celebrationReading_ = false;
  bool celebrationKeyGiven_ = false;
  enum class Awaiting : uint8_t { kNothing, kButtonRead, kKeyRead };
  Awaiting awaiting_ = Awaiting::kNothing;
};

}  // namespace player
