/*
 * Turns a replay link into input for the game, one step per call of Look. Start loads the moves;
 * Look then answers the mode prompt once and gives a click whenever the game is ready and the
 * pause has passed. It ends itself when the clicks are used up or the game is over, and Stop ends
 * it from outside.
 */
#include "host/web/page_replay.h"

namespace host::web {

std::string PageReplay::Start(const player::ReplayLink& link) {
  active_ = true;
  modeKey_ = link.gameMode == 0 ? '0' : '1';
  modeSent_ = false;
  moves_ = link.moves;
  next_ = 0;
  due_ms_.reset();
  return "Replaying a game of " + std::to_string(moves_.size()) + " clicks.";
}

ReplayStep PageReplay::Look(const game::GameView& view, double now_ms) {
  return Look(view.CurrentPhase(), view.PointerShown(), view.ClickCount(), now_ms);
}

ReplayStep PageReplay::Look(game::Phase phase, bool pointerShown, int clicks, double now_ms) {
  ReplayStep step;
  if (!active_) return step;
  switch (phase) {
    case game::Phase::kStarting:
      return step;
    case game::Phase::kModePrompt:
      if (!modeSent_) {
        modeSent_ = true;
        step.modeKey = modeKey_;
      }
      return step;
    case game::Phase::kPlaying:
      break;
    default:
      // The game is over before the replay is.
      Stop();
      step.stopped = true;
      return step;
  }
  if (!pointerShown) return step;
  if (static_cast<size_t>(clicks) >= moves_.size()) {
    Stop();
    step.note = "The replay is over: your turn.";
    return step;
  }
  // After a click is given, next_ is one ahead until the game counts it, so no click is sent
  // twice. With both at 3 at 1000 ms, moves_[3] goes out from 1500 ms on, announced as click 4.
  if (static_cast<size_t>(clicks) != next_) return step;
  if (!due_ms_) due_ms_ = now_ms + kReplayPause_ms;
  if (now_ms < *due_ms_) return step;
  due_ms_.reset();
  step.click = moves_[next_++];
  step.note =
      "Replaying click " + std::to_string(next_) + " of " + std::to_string(moves_.size()) + ".";
  return step;
}

bool PageReplay::Stop() {
  const bool was = active_;
  active_ = false;
  due_ms_.reset();
  return was;
}

}  // namespace host::web
