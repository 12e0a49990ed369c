/*
 * Reads the running game through the pointer the view holds, so each answer is the state at the
 * moment of the call.
 */
#include "game/game_view.h"

#include <string>

#include "game/game.h"

namespace game {

Phase GameView::CurrentPhase() const { return game_->Progress.phase; }
Ending GameView::HowEnded() const { return game_->Progress.ending; }
int16_t GameView::GameMode() const { return game_->GameMode; }
int16_t GameView::ClickCount() const { return game_->ClickCount; }
int16_t GameView::FlipCount() const { return game_->FlipCount; }
int16_t GameView::CurrentDirection() const { return game_->CurrentDirection; }
int16_t GameView::PointerIndex() const { return game_->PointerIndex; }
int16_t GameView::CurrentColumn() const { return game_->CurrentColumn; }
int16_t GameView::CurrentRow() const { return game_->CurrentRow; }
const BoardColours& GameView::Board() const { return game_->Board; }

// The celebration goes on flipping after a win, so once an ending is recorded the counts kept in
// Progress take over.
int16_t GameView::PlayerClicks() const {
  return HowEnded() == Ending::kNone ? game_->ClickCount : game_->Progress.finalClicks;
}

int16_t GameView::PlayerFlips() const {
  return HowEnded() == Ending::kNone ? game_->FlipCount : game_->Progress.finalFlips;
}

// Both tests are needed: Escape leaves the main loop without hiding the pointer, while a click
// hides it with the phase still kPlaying.
bool GameView::PointerShown() const {
  return CurrentPhase() == Phase::kPlaying && game_->shownOn_.Mouse().PointerShown();
}

// Frame 0, the blank one, is accepted too.
const std::array<int16_t, 141>& GameView::CoinImage(int colour, int frame) const {
  if (colour < 0 || colour >= kPieceColours || frame < 0 || frame >= kFrames) {
    throw GameFault("no image for colour " + std::to_string(colour) + ", frame " +
                    std::to_string(frame));
  }
  return game_->ImageStore[colour][frame];
}

}  // namespace game
