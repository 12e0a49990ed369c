#include "player/held_input.h"

#include <algorithm>

namespace player {

PollFacts FactsAt(const game::GameView& view, const pc::Machine& machine, pc::PollKind kind,
                  bool idle) {
  PollFacts facts;
  facts.phase = view.CurrentPhase();
  facts.kind = kind;
  facts.idle = idle;
  facts.pointerShown = machine.Mouse().PointerShown();
  facts.keysWaiting = !machine.Keys().Empty();
  facts.pressUnread = machine.Mouse().LatchedButtons() != 0;
  return facts;
}

Hearing HearingOf(const HeldAction& press, const PollFacts& facts, bool celebrationReading) {
  using game::Phase;
  if (press.kind == HeldAction::Kind::kKey) {
    switch (facts.phase) {
      case Phase::kStarting:
        // The prompt that follows reads every key typed meanwhile; hold
        // them so that they come one at a time all the same.
        return Hearing::kLater;
      case Phase::kModePrompt:
      case Phase::kPlaying:
      case Phase::kWaitingForKey:
        // Each of these waits for the player at an idle poll; at any other
        // the game is busy, and a summary's wait for any key has not begun.
        return facts.idle ? Hearing::kNow : Hearing::kLater;
      case Phase::kCelebrating:
        // One key a pass, read at its start: one in the buffer at a time.
        return celebrationReading && !facts.keysWaiting ? Hearing::kNow : Hearing::kLater;
      case Phase::kClosingNotice:
      case Phase::kEnded:
        break;
    }
    return Hearing::kNever;
  }
  // The button: read only by the main loop, once a pass, with the pointer
  // shown.
  if (facts.phase != Phase::kPlaying) return Hearing::kNever;
  return facts.idle && facts.pointerShown ? Hearing::kNow : Hearing::kLater;
}

void HeldInput::Push(const HeldAction& action) {
  // Only the latest place of a run of moves matters.
  if (action.kind == HeldAction::Kind::kMove && !queue_.empty() &&
      queue_.back().kind == HeldAction::Kind::kMove) {
    queue_.back() = action;
    return;
  }
  queue_.push_back(action);
}

int HeldInput::HeldPresses() const {
  return static_cast<int>(
      std::count_if(queue_.begin(), queue_.end(), [](const HeldAction& a) { return a.IsPress(); }));
}

const HeldAction* HeldInput::LastMove() const {
  const auto last = std::find_if(queue_.rbegin(), queue_.rend(), [](const HeldAction& a) {
    return a.kind == HeldAction::Kind::kMove;
  });
  return last == queue_.rend() ? nullptr : &*last;
}

void HeldInput::Delivered(const HeldAction& press, const PollFacts& facts) {
  if (facts.phase == game::Phase::kCelebrating) celebrationKeyGiven_ = true;
  if (press.kind == HeldAction::Kind::kButton) {
    awaiting_ = Awaiting::kButtonRead;
  } else if (press.entersBuffer) {
    awaiting_ = Awaiting::kKeyRead;
  }
}

bool HeldInput::StillUnseen(const PollFacts& facts) const {
  if (facts.phase != lastPhase_) return false;
  switch (awaiting_) {
    case Awaiting::kNothing:
      return false;
    case Awaiting::kButtonRead:
      return facts.pressUnread;
    case Awaiting::kKeyRead:
      return facts.keysWaiting;
  }
  return false;
}

bool HeldInput::Unseen(const PollFacts& facts) {
  if (StillUnseen(facts)) return true;
  awaiting_ = Awaiting::kNothing;
  return false;
}

bool HeldInput::CelebrationReading(const PollFacts& facts) const {
  if (facts.phase != game::Phase::kCelebrating) return false;
  const bool sameCelebration = lastPhase_ == game::Phase::kCelebrating;
  const bool reading =
      facts.kind == pc::PollKind::kClock || (sameCelebration && celebrationReading_);
  return reading && !(sameCelebration && celebrationKeyGiven_);
}

bool HeldInput::Ready(const PollFacts& facts) const {
  if (queue_.empty() || StillUnseen(facts)) return false;
  const HeldAction& front = queue_.front();
  return !front.IsPress() || HearingOf(front, facts, CelebrationReading(facts)) != Hearing::kLater;
}

void HeldInput::Follow(const PollFacts& facts) {
  if (facts.phase != lastPhase_) {
    lastPhase_ = facts.phase;
    celebrationReading_ = false;
    celebrationKeyGiven_ = false;
    // A new step of the run does not wait on what the last one left unread.
    awaiting_ = Awaiting::kNothing;
  }
  // The keys typed before the celebration are thrown away by reads of the
  // keyboard alone; its first wait for the clock comes after them.
  if (facts.phase == game::Phase::kCelebrating && facts.kind == pc::PollKind::kClock) {
    celebrationReading_ = true;
  }
}

}  // namespace player
