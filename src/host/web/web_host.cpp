#include "host/web/web_host.h"

#include <algorithm>
#include <chrono>

#include "game/game.h"
#include "host/common/poll_policy.h"
#include "host/common/real_time.h"
#include "host/common/screen_geometry.h"
#include "host/web/browser.h"
#include "pc/key_codes.h"
#include "player/replay_link.h"

namespace host::web {

namespace {

constexpr double kBusyYield_ms = 10;

using Milliseconds = std::chrono::duration<double, std::milli>;

// The middle of a coin, held to the board.
DriverPoint CellPoint(int column, int row) {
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
  const auto nearest = player::CellAt(std::min(x, last.x), std::min(y, last.y));
  return nearest.value_or(player::BoardCell{});
}

}  // namespace

RestartRequest WaitForRestart() noexcept {
  for (;;) {
    WaitForEvent();
    for (PageEventRecord event = TakeEvent(); event.kind != PageEvent::kNone; event = TakeEvent()) {
      if (event.kind == PageEvent::kRestart) return RestartRequest{};
    }
  }
}

WebHost::WebHost() : start_ms_(NowMs()), lastYield_ms_(start_ms_) {}

DriverPoint WebHost::PointerPlace(const pc::Machine& machine) const {
  if (const player::HeldAction* move = held_.LastMove()) return {move->x_units, move->y_units};
  return {machine.Mouse().X(), machine.Mouse().Y()};
}

int WebHost::PressesWaiting(const pc::Machine& machine) const {
  return held_.HeldPresses() + machine.Keys().Count();
}

bool WebHost::DeliverEvents(pc::Machine& machine, pc::PollKind kind, bool idle) {
  for (PageEventRecord event = TakeEvent(); event.kind != PageEvent::kNone; event = TakeEvent()) {
    player::HeldAction action;
    switch (event.kind) {
      case PageEvent::kNone:
        continue;
      case PageEvent::kKey: {
        const auto key = event.name.size() == 1 ? pc::KeyForCharacter(event.name[0])
                                                : pc::KeyForName(event.name);
        if (!key) continue;
        action.kind = player::HeldAction::Kind::kKey;
        action.stroke = key->stroke;
        action.entersBuffer = key->entersBuffer;
        break;
      }
      case PageEvent::kPointer: {
        if (event.width <= 0 || event.height <= 0) continue;
        const DriverPoint point = DriverPointAt(event.x * kScreenWidth / event.width,
                                                event.y * kScreenHeight / event.height);
        action.x_units = point.x_units;
        action.y_units = point.y_units;
        break;
      }
      case PageEvent::kButton:
        action.kind = player::HeldAction::Kind::kButton;
        action.buttonBit = static_cast<uint16_t>(event.a);
        action.down = event.b != 0;
        break;
      case PageEvent::kRestart:
        throw RestartRequest{};
      case PageEvent::kCellStep: {
        // From where the pointer will be once what is held has gone.
        const player::BoardCell from = PointerCell(PointerPlace(machine));
        const DriverPoint point = CellPoint(from.column + event.a, from.row + event.b);
        action.x_units = point.x_units;
        action.y_units = point.y_units;
        break;
      }
    }
    held_.Push(action);
  }
  if (game_ == nullptr) return false;
  const player::PollFacts facts = player::FactsAt(game_->View(), machine, kind, idle);
  return held_.Deliver(facts, [&machine](const player::HeldAction& action) {
    switch (action.kind) {
      case player::HeldAction::Kind::kKey:
        machine.PressKey(action.stroke, action.entersBuffer);
        break;
      case player::HeldAction::Kind::kMove:
        machine.MovePointer(action.x_units, action.y_units);
        break;
      case player::HeldAction::Kind::kButton:
        machine.SetButton(action.buttonBit, action.down);
        break;
    }
  });
}

void WebHost::MoveToCell(player::BoardCell cell) {
  const DriverPoint point = CellPoint(cell.column, cell.row);
  player::HeldAction move;
  move.x_units = point.x_units;
  move.y_units = point.y_units;
  held_.Push(move);
}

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

void WebHost::FollowClock(pc::Machine& machine) {
  FollowRealTime(
      machine, std::chrono::duration_cast<std::chrono::nanoseconds>(Milliseconds(SinceStart_ms())));
}

void WebHost::ShowFrame(const pc::Machine& machine) {
  if (machine.ScreenGeneration() == shownGeneration_) return;
  shownGeneration_ = machine.ScreenGeneration();
  machine.ComposeFrame(frame_);
  DrawFrame(frame_.pixels.data(), frame_.width, frame_.height);
}

void WebHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  // The tick count the program last read, before this poll lets time pass.
  const uint32_t ticksRead = machine.Clock().TickCount();
  const std::optional<double> lookAgain_ms = observer_ ? observer_() : std::nullopt;
  const bool delivered = DeliverEvents(machine, kind, idle);
  FollowClock(machine);

  // A press just delivered is for the program to see: no sleep before it has.
  const PollWait wait = delivered ? PollWait::kNone : WaitAt(kind, idle);
  if (wait == PollWait::kUntilEvent) {
    ShowFrame(machine);
    if (lookAgain_ms) {
      WaitForEventOrDelay(*lookAgain_ms - NowMs());
    } else {
      WaitForEvent();
    }
    DeliverEvents(machine, kind, idle);
    FollowClock(machine);
    lastYield_ms_ = NowMs();
    return;
  }

  if (wait == PollWait::kUntilTickOrEvent) {
    // The program reads the tick count again and again until it changes:
    // sleep until the change is due. An event cuts the sleep short, and the
    // program sees it at once.
    while (machine.Clock().TickCount() == ticksRead) {
      ShowFrame(machine);
      WaitForEventOrDelay(Milliseconds(NextTickDue(machine)).count() - SinceStart_ms());
      const bool events = DeliverEvents(machine, kind, idle);
      FollowClock(machine);
      if (events) break;
    }
    lastYield_ms_ = NowMs();
    return;
  }

  if (NowMs() - lastYield_ms_ >= kBusyYield_ms) {
    ShowFrame(machine);
    YieldToBrowser();
    DeliverEvents(machine, kind, idle);
    FollowClock(machine);
    lastYield_ms_ = NowMs();
  }
}

}  // namespace host::web
