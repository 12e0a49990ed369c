/*
 * Connects the polling game to the browser. Each poll runs through OnPoll, which collects input
 * into one queue of held actions, sleeps or yields if it may, and last of all lets Step advance
 * the machine's time and deliver what is held. The page's own moves, clicks and keys join the same
 * queue as the player's. Real time is measured from start_ms_, which Rebase shifts to agree with
 * the machine. A request for another board leaves a poll as an exception.
 */
#include "host/web/web_host.h"

#include <algorithm>
#include <chrono>

#include "game/game.h"
#include "host/common/poll_policy.h"
#include "host/common/real_time.h"
#include "host/common/screen_geometry.h"
#include "host/web/browser.h"
#include "pc/key_codes.h"
#include "player/input_log.h"
#include "player/replay_link.h"

namespace host::web {

namespace {

constexpr double kBusyYield_ms = 10;

using Milliseconds = std::chrono::duration<double, std::milli>;

// The middle of a coin, held to the board.
DriverPoint CellPoint(int column, int row) {
  // A step left from column 0 asks for column -1 and stays at 0.
  const player::BoardCell cell{std::clamp(column, 0, game::kColumns - 1),
                               std::clamp(row, 0, game::kRows - 1)};
  const player::ScreenPoint middle = player::CellMiddle(cell);
  return DriverPointOfPixel(middle.x, middle.y);
}

// The coin under a place of the pointer; the nearest one when it is off the
// board.
player::BoardCell PointerCell(const DriverPoint& place) {
  const auto [x, y] = PixelOfDriverPoint(place);
  if (const auto cell = player::CellAt(x, y)) return *cell;
  const player::ScreenPoint last = player::CellMiddle({game::kColumns - 1, game::kRows - 1});
  // Places beyond the last coin are pulled back to its middle, each axis by itself, so a place
  // below the board keeps its column. Should that still hit no coin, a default cell is used.
  const auto nearest = player::CellAt(std::min(x, last.x), std::min(y, last.y));
  return nearest.value_or(player::BoardCell{});
}

}  // namespace

bool WaitForRestart(bool (*rerunAsked)()) noexcept {
  for (;;) {
    WaitForEvent();
    // Asked before the queue is read, so a rerun wins over a restart that came with the same wake.
    if (rerunAsked()) return false;
    for (PageEventRecord event = TakeEvent(); event.kind != PageEvent::kNone; event = TakeEvent()) {
      if (event.kind == PageEvent::kRestart) return true;
    }
  }
}

// lastYield_ms_ copies start_ms_, which works because start_ms_ is declared first in the class and
// so is set first.
WebHost::WebHost() : start_ms_(NowMs()), lastYield_ms_(start_ms_) {}

DriverPoint WebHost::PointerPlace(const pc::Machine& machine) const {
  // A held move has not reached the machine yet, so it counts before the machine's own mouse
  // position.
  if (const player::HeldAction* move = held_.LastMove()) return {move->x_units, move->y_units};
  return {machine.Mouse().X(), machine.Mouse().Y()};
}

int WebHost::PressesWaiting(const pc::Machine& machine) const {
  return held_.HeldPresses() + machine.Keys().Count();
}

void WebHost::TakeEvents(const pc::Machine& machine) {
  for (PageEventRecord event = TakeEvent(); event.kind != PageEvent::kNone; event = TakeEvent()) {
    // Made fresh for each event: the pointer and cell step cases set no kind and rely on the
    // default being a move.
    player::HeldAction action;
    switch (event.kind) {
      case PageEvent::kNone:
        continue;
      case PageEvent::kKey: {
        // A single character is looked up as typed, anything else as a key's name. An event with
        // no matching key is dropped.
        const auto key = event.name.size() == 1 ? pc::KeyForCharacter(event.name[0])
                                                : pc::KeyForName(event.name);
        if (!key) continue;
        action.kind = player::HeldAction::Kind::kKey;
        action.stroke = key->stroke;
        action.entersBuffer = key->entersBuffer;
        break;
      }
      case PageEvent::kPointer: {
        // The place is scaled by the picture's size on the page: x 400 of width 800 is halfway
        // across the screen. A size of zero would divide by zero, so such an event is dropped.
        if (event.width <= 0 || event.height <= 0) continue;
        const DriverPoint point = DriverPointAt(event.x * kScreenWidth / event.width,
                                                event.y * kScreenHeight / event.height);
        action.x_units = point.x_units;
        action.y_units = point.y_units;
        break;
      }
      case PageEvent::kButton:
        action.kind = player::HeldAction::Kind::kButton;
        // For a button, a is its bit and b tells down from up; for a cell step the same fields are
        // the columns and rows to go.
        action.buttonBit = static_cast<uint16_t>(event.a);
        action.down = event.b != 0;
        break;
      case PageEvent::kRestart:
        // OnPoll takes events only before Step, so a restart ends the poll with nothing delivered.
        throw RestartRequest{};
      case PageEvent::kCellStep: {
        // From where the pointer will be once what is held has gone.
        const player::BoardCell from = PointerCell(PointerPlace(machine));
        // Two steps right taken together from column 3 end at column 5, as the second starts from
        // the first one's held move.
        const DriverPoint point = CellPoint(from.column + event.a, from.row + event.b);
        action.x_units = point.x_units;
        action.y_units = point.y_units;
        break;
      }
    }
    held_.Push(action);
  }
}

player::PollFacts WebHost::FactsAt(const pc::Machine& machine, pc::PollKind kind, bool idle) const {
  if (game_ == nullptr) {
    // No game to ask: everything goes through as it comes.
    player::PollFacts facts;
    facts.phase = game::Phase::kEnded;
    return facts;
  }
  return player::FactsAt(game_->View(), machine, kind, idle);
}

void WebHost::Step(pc::Machine& machine, pc::PollKind kind, bool idle,
                   const player::PollFacts& facts) {
  const uint64_t elapsed = machine.Clock().Elapsed();
  const TimeStep step = StepAtPoll(kind, idle, elapsed, machine.Clock().PitClocksUntilNextTick(),
                                   PitClocksIn(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       Milliseconds(SinceStart_ms()))),
                                   held_.Ready(facts));
  // The step names a total, not a difference: from 1000 to 1250 the machine advances 250. The test
  // also keeps the unsigned subtraction from wrapping.
  if (step.elapsed_pit > elapsed) machine.AdvanceTime(step.elapsed_pit - elapsed);
  // What is held stays held for a later poll.
  if (!step.deliver) return;
  held_.Deliver(facts, [this, &machine](const player::HeldAction& action) {
    // The clock is read again, after the advance above, so the log has the time at which the
    // action arrives.
    if (log_) log_(machine.Clock().Elapsed(), action);
    player::Apply(machine, action);
  });
}

void WebHost::MoveToCell(player::BoardCell cell) {
  const DriverPoint point = CellPoint(cell.column, cell.row);
  player::HeldAction move;
  move.x_units = point.x_units;
  move.y_units = point.y_units;
  held_.Push(move);
}

// Press and release are queued in one call, in this order, so no page event can fall between them.
void WebHost::Click() {
  player::HeldAction button;
  button.kind = player::HeldAction::Kind::kButton;
  button.buttonBit = pc::kLeftButton;
  button.down = true;
  held_.Push(button);
  button.down = false;
  held_.Push(button);
}

void WebHost::TypeKey(char key) {
  const auto stroke = pc::KeyForCharacter(key);
  if (!stroke) return;
  player::HeldAction press;
  press.kind = player::HeldAction::Kind::kKey;
  press.stroke = stroke->stroke;
  press.entersBuffer = stroke->entersBuffer;
  held_.Push(press);
}

double WebHost::SinceStart_ms() const { return NowMs() - start_ms_; }

void WebHost::Rebase(const pc::Machine& machine) {
  // Sets the start back by the time the machine has run: at 60000 ms with 5000 ms elapsed it
  // becomes 55000, and SinceStart_ms() gives 5000.
  start_ms_ = NowMs() - Milliseconds(DurationOf(machine.Clock().Elapsed())).count();
  lastYield_ms_ = NowMs();
}

void WebHost::ShowFrame(const pc::Machine& machine) {
  // Makes repeated calls cheap: the frame is composed and drawn only when the screen's generation
  // has moved.
  if (machine.ScreenGeneration() == shownGeneration_) return;
  shownGeneration_ = machine.ScreenGeneration();
  machine.ComposeFrame(frame_);
  DrawFrame(frame_.pixels.data(), frame_.width, frame_.height);
}

void WebHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (taker_ && taker_(machine, kind, idle)) return;
  // Runs before the page's events are taken, so input it holds is queued ahead of theirs.
  const std::optional<double> lookAgain_ms = observer_ ? observer_() : std::nullopt;
  TakeEvents(machine);
  // Good for the whole poll: the game stands still while the host sleeps, and the machine is not
  // changed before Step.
  const player::PollFacts facts = FactsAt(machine, kind, idle);

  // A press held for this moment goes now, without a sleep.
  const PollWait wait = held_.Ready(facts) ? PollWait::kNone : WaitAt(kind, idle);
  bool slept = false;
  if (wait == PollWait::kUntilEvent) {
    ShowFrame(machine);
    if (lookAgain_ms) {
      // The observer gives a moment, not a delay: to look again at 5000 when it is 4800 means a
      // wait of 200 ms.
      WaitForEventOrDelay(*lookAgain_ms - NowMs());
    } else {
      WaitForEvent();
    }
    TakeEvents(machine);
    slept = true;
  } else if (wait == PollWait::kUntilTickOrEvent) {
    // The program reads the tick count again and again until it changes:
    // sleep until the change is due. Input for the game cuts the sleep
    // short, and goes to it at once.
    for (;;) {
      const double due_ms = Milliseconds(NextTickDue(machine)).count();
      // If the tick is already due there is no sleep, slept stays false, and the yield check below
      // still applies.
      if (SinceStart_ms() >= due_ms) break;
      ShowFrame(machine);
      WaitForEventOrDelay(due_ms - SinceStart_ms());
      slept = true;
      TakeEvents(machine);
      // An event the game cannot take yet does not end the wait; the loop sleeps again for what is
      // left.
      if (held_.Ready(facts)) break;
    }
  }
  if (slept) {
    lastYield_ms_ = NowMs();
  } else if (NowMs() - lastYield_ms_ >= kBusyYield_ms) {
    // A program busy polling (or catching up with the clock after the page
    // was held up) never freezes the page.
    ShowFrame(machine);
    YieldToBrowser();
    TakeEvents(machine);
    // Read after the yield, so the time the browser took does not count towards the next interval.
    lastYield_ms_ = NowMs();
  }
  // Comes last so that the machine catches up with the time slept, and input that ended the sleep
  // can go in at this same poll.
  Step(machine, kind, idle, facts);
}

}  // namespace host::web
