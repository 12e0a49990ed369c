/*
 * Gathers pointer moves, buttons, keys and hint answers as actions in held_, and passes them to
 * the machine when Deliver is called with the facts of a poll. Until then buttonsDown_ tells what
 * has been asked for, not what the machine has, while the delivered position follows the machine.
 * A click by key made while a hint waits is not queued at once: ServeHint first queues the move to
 * the hinted cell, then the click.
 */
#include "host/common/player_input.h"

#include <algorithm>

namespace host {

namespace {

using std::chrono::nanoseconds;

// How long the hinted cell stays marked.
constexpr nanoseconds kHintMarkShown{std::chrono::milliseconds(1500)};

}  // namespace

// Finds the cell under the position and steps to its neighbour. A position off the board counts as
// the nearest edge cell, and a step over the edge stays in place rather than wrapping round. Keys
// other than the arrows give no cell.
std::optional<player::BoardCell> ArrowStep(int x_units, int y_units, player::PlayerKey arrow) {
  using game::kCellPitch_px;
  using game::kColumns;
  using game::kRows;
  int column = std::clamp(x_units / (pc::kMouseUnitsPerPixelX * kCellPitch_px), 0, kColumns - 1);
  int row = std::clamp(y_units / kCellPitch_px, 0, kRows - 1);
  switch (arrow) {
    case player::PlayerKey::kUp:
      row = std::max(0, row - 1);
      break;
    case player::PlayerKey::kDown:
      row = std::min(kRows - 1, row + 1);
      break;
    case player::PlayerKey::kLeft:
      column = std::max(0, column - 1);
      break;
    case player::PlayerKey::kRight:
      column = std::min(kColumns - 1, column + 1);
      break;
    default:
      return std::nullopt;
  }
  return player::BoardCell{column, row};
}

// Clears what was tied to the earlier machine, such as the press waiting to be read. The delivered
// position is not reset here; PointerFrom takes it from a machine.
void PlayerInput::ForgetTheLastMachine() {
  clickAfterHint_ = false;
  pressUnread_ = false;
  hintMark_.reset();
  buttonsDown_ = 0;
  buttonKey_ = kNoKey;
}

void PlayerInput::PointerFrom(const pc::Machine& machine) {
  deliveredX_units_ = machine.Mouse().X();
  deliveredY_units_ = machine.Mouse().Y();
}

void PlayerInput::MoveTo(int x_units, int y_units) {
  player::HeldAction move;
  move.x_units = x_units;
  move.y_units = y_units;
  held_.Push(move);
}

void PlayerInput::SetButton(const pc::Machine& machine, uint16_t bit, bool down) {
  if (down) {
    buttonsDown_ |= bit;
    // Remembered so that ServeHint can tell whether the mouse state has moved on since this press;
    // while the generation is the same, the press counts as unread.
    pressGeneration_ = machine.Mouse().StateGeneration();
    pressUnread_ = true;
  }
  PushButton(bit, down);
}

// Clears the bit for a release but does not set it for a press: presses go through SetButton,
// which also notes the generation. A release needs no machine, so ReleaseButtons can call this
// directly.
void PlayerInput::PushButton(uint16_t bit, bool down) {
  if (!down) buttonsDown_ &= static_cast<uint16_t>(~bit);
  player::HeldAction button;
  button.kind = player::HeldAction::Kind::kButton;
  button.buttonBit = bit;
  button.down = down;
  held_.Push(button);
}

void PlayerInput::ReleaseButtons() {
  for (const uint16_t bit : {pc::kLeftButton, pc::kRightButton, pc::kMiddleButton}) {
    if (ButtonDown(bit)) PushButton(bit, false);
  }
  buttonKey_ = kNoKey;
  clickAfterHint_ = false;
}

// The script name travels with the key so that Deliver can record it at the time the machine gets
// the key.
void PlayerInput::PressKey(const pc::KeyPress& key, std::string scriptName) {
  player::HeldAction press;
  press.kind = player::HeldAction::Kind::kKey;
  press.stroke = key.stroke;
  press.entersBuffer = key.entersBuffer;
  press.scriptName = std::move(scriptName);
  held_.Push(press);
}

void PlayerInput::PressLeft(const pc::Machine& machine) {
  pressed_(machine);
  trace_.InputHandled("button press", 0, machine.ScreenGeneration());
  SetButton(machine, pc::kLeftButton, true);
}

void PlayerInput::KeyClick(const pc::Machine& machine, bool hintWaiting, int32_t key) {
  if (hintWaiting) {
    // The first click is kept and later ones are ignored while it waits, so a repeating key does
    // not add more.
    if (!clickAfterHint_ && buttonKey_ == kNoKey) {
      clickAfterHint_ = true;
      // Without a key no KeyUp will follow, so the click counts as released already and
      // ClickAfterHint makes both press and release.
      clickReleased_ = key == kNoKey;
      buttonKey_ = key;
    }
    return;
  }
  if (buttonKey_ == kNoKey && !ButtonDown(pc::kLeftButton)) {
    PressLeft(machine);
    buttonKey_ = key;
  }
}

// Answers just to the key that made the click. If the hint is still waiting, the release is noted
// in clickReleased_ and queued after the press, once that is made.
void PlayerInput::KeyUp(const pc::Machine& machine, int32_t key) {
  if (buttonKey_ == kNoKey || key != buttonKey_) return;
  buttonKey_ = kNoKey;
  if (clickAfterHint_) {
    clickReleased_ = true;
    return;
  }
  if (ButtonDown(pc::kLeftButton)) SetButton(machine, pc::kLeftButton, false);
}

void PlayerInput::StepPointer(const pc::Machine& machine, player::PlayerKey arrow) {
  const auto cell = ArrowStep(machine.Mouse().X(), machine.Mouse().Y(), arrow);
  if (!cell) return;
  const player::ScreenPoint middle = player::CellMiddle(*cell);
  trace_.PointerStepped(cell->column, cell->row);
  // At the edge of the board the cell is the one the pointer is in already, and the move only
  // brings it to the middle.
  MoveTo(middle.x * pc::kMouseUnitsPerPixelX, middle.y);
}

bool PlayerInput::ServeHint(const pc::Machine& machine, player::Session& session,
                            const game::Game* game, nanoseconds now) {
  if (game == nullptr || !session.HintsWaiting()) return false;
  // The click a press makes goes where the pointer is when the game reads
  // it: a hint waits for a press still on its way.
  const bool pressOnItsWay =
      buttonsDown_ != 0 || (pressUnread_ && machine.Mouse().StateGeneration() == pressGeneration_);
  const player::HintServed served = session.ServeHint(game->View(), pressOnItsWay);
  bool marked = false;
  switch (served.outcome) {
    case player::HintOutcome::kNone:
      break;
    case player::HintOutcome::kDropped:
      // buttonKey_ stays set, so the key, if still down, makes no new click until KeyUp or
      // ReleaseButtons clears it.
      clickAfterHint_ = false;
      break;
    case player::HintOutcome::kAnswered:
      if (served.cell) {
        trace_.HintShown(served.cell->column, served.cell->row, served.presses);
        const player::ScreenPoint middle = player::CellMiddle(*served.cell);
        MoveTo(middle.x * pc::kMouseUnitsPerPixelX, middle.y);
        hintMark_ = served.cell;
        // A changed count later tells DropHintMark that a click has happened and the mark is out
        // of date.
        hintMarkClicks_ = game->View().ClickCount();
        hintMarkUntil_ = now + kHintMarkShown;
        marked = true;
      }
      // Must follow MoveTo, so that the click is queued behind the move. An answer without a cell
      // also gets here, and the click is then made without a move.
      ClickAfterHint(machine);
      break;
  }
  return marked;
}

void PlayerInput::ClickAfterHint(const pc::Machine& machine) {
  if (!clickAfterHint_) return;
  clickAfterHint_ = false;
  if (!ButtonDown(pc::kLeftButton)) PressLeft(machine);
  // A press and release between two reads of the driver is still one click.
  if (clickReleased_) SetButton(machine, pc::kLeftButton, false);
  clickReleased_ = false;
}

std::optional<player::BoardCell> PlayerInput::HintMark(nanoseconds now) const {
  if (hintMark_ && now < hintMarkUntil_) return hintMark_;
  return std::nullopt;
}

// Still gives the time after it has passed, until DropHintMark clears the mark; HintMark by then
// returns nothing.
std::optional<nanoseconds> PlayerInput::HintMarkUntil() const {
  if (hintMark_) return hintMarkUntil_;
  return std::nullopt;
}

// Removes the mark when its time is up, the game is gone or the click count has changed. True
// means that a mark was removed by this call.
bool PlayerInput::DropHintMark(nanoseconds now, const game::Game* game) {
  if (!hintMark_) return false;
  if (now < hintMarkUntil_ && game != nullptr && game->View().ClickCount() == hintMarkClicks_) {
    return false;
  }
  hintMark_.reset();
  return true;
}

player::PollFacts PlayerInput::FactsAt(const game::Game* game, const pc::Machine& machine,
                                       pc::PollKind kind, bool idle) const {
  if (game == nullptr) {
    // No game to ask: everything goes through as it comes.
    player::PollFacts facts;
    facts.phase = game::Phase::kEnded;
    return facts;
  }
  return player::FactsAt(game->View(), machine, kind, idle);
}

void PlayerInput::Deliver(pc::Machine& machine, const player::PollFacts& facts,
                          player::Session& session, ScriptRecorder* recorder) {
  held_.Deliver(facts, [&](const player::HeldAction& action) {
    // Taken before the action reaches the machine, so the session log and the recorder get the
    // same time for it.
    const uint64_t elapsed = machine.Clock().Elapsed();
    session.Logged(elapsed, action);
    switch (action.kind) {
      case player::HeldAction::Kind::kKey:
        machine.PressKey(action.stroke, action.entersBuffer);
        if (recorder != nullptr) recorder->Key(elapsed, action.scriptName);
        break;
      case player::HeldAction::Kind::kMove:
        // Kept for the button actions that follow: after a move to 100, 50 a press is recorded at
        // 100, 50.
        deliveredX_units_ = action.x_units;
        deliveredY_units_ = action.y_units;
        machine.MovePointer(action.x_units, action.y_units);
        if (recorder != nullptr) recorder->Move(elapsed, action.x_units, action.y_units);
        break;
      case player::HeldAction::Kind::kButton:
        machine.SetButton(action.buttonBit, action.down);
        // The click's busy time counts from when the machine has the press,
        // not from when it was held for the game.
        if (action.down) trace_.ClickDelivered(machine.Clock().TickCount());
        if (recorder != nullptr) {
          recorder->Button(elapsed, action.buttonBit, action.down, deliveredX_units_,
                           deliveredY_units_);
        }
        break;
    }
  });
}

}  // namespace host
