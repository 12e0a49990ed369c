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

std::optional<uint32_t> RestartClock(const PageEventRecord& event) {
  if (event.a < 0) return std::nullopt;
  return static_cast<uint32_t>(event.a);
}

// Puts the pointer on the middle of a coin, held to the board.
void MoveToCell(pc::Machine& machine, int column, int row) {
  const player::BoardCell cell{std::clamp(column, 0, game::kColumns - 1),
                               std::clamp(row, 0, game::kRows - 1)};
  const player::ScreenPoint middle = player::CellMiddle(cell);
  const DriverPoint point = DriverPointOfPixel(middle.x, middle.y);
  machine.MovePointer(point.x_units, point.y_units);
}

// The coin under the pointer; the nearest one when it is off the board.
player::BoardCell PointerCell(const pc::Machine& machine) {
  const auto [x, y] = PixelOfDriverPoint({machine.Mouse().X(), machine.Mouse().Y()});
  if (const auto cell = player::CellAt(x, y)) return *cell;
  const player::ScreenPoint last = player::CellMiddle({game::kColumns - 1, game::kRows - 1});
  const auto nearest = player::CellAt(std::min(x, last.x), std::min(y, last.y));
  return nearest.value_or(player::BoardCell{});
}

}  // namespace

RestartRequest WaitForRestart() {
  for (;;) {
    WaitForEvent();
    for (PageEventRecord event = TakeEvent(); event.kind != PageEvent::kNone; event = TakeEvent()) {
      if (event.kind == PageEvent::kRestart) return RestartRequest{RestartClock(event)};
    }
  }
}

WebHost::WebHost() : start_ms_(NowMs()), lastYield_ms_(start_ms_) {}

bool WebHost::DeliverEvents(pc::Machine& machine) {
  bool any = false;
  for (;;) {
    const PageEventRecord event = TakeEvent();
    switch (event.kind) {
      case PageEvent::kNone:
        return any;
      case PageEvent::kKey: {
        const auto key = event.name.size() == 1 ? pc::KeyForCharacter(event.name[0])
                                                : pc::KeyForName(event.name);
        if (key) machine.PressKey(key->stroke, key->entersBuffer);
        break;
      }
      case PageEvent::kPointer: {
        if (event.width <= 0 || event.height <= 0) break;
        const DriverPoint point = DriverPointAt(event.x * kScreenWidth / event.width,
                                                event.y * kScreenHeight / event.height);
        machine.MovePointer(point.x_units, point.y_units);
        break;
      }
      case PageEvent::kButton:
        machine.SetButton(static_cast<uint16_t>(event.a), event.b != 0);
        break;
      case PageEvent::kRestart:
        throw RestartRequest{RestartClock(event)};
      case PageEvent::kCell:
        MoveToCell(machine, event.a, event.b);
        break;
      case PageEvent::kCellStep: {
        const player::BoardCell from = PointerCell(machine);
        MoveToCell(machine, from.column + event.a, from.row + event.b);
        break;
      }
    }
    any = true;
  }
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
  if (observer_) observer_();
  DeliverEvents(machine);
  FollowClock(machine);

  const PollWait wait = WaitAt(kind, idle);
  if (wait == PollWait::kUntilEvent) {
    ShowFrame(machine);
    WaitForEvent();
    DeliverEvents(machine);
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
      const bool events = DeliverEvents(machine);
      FollowClock(machine);
      if (events) break;
    }
    lastYield_ms_ = NowMs();
    return;
  }

  if (NowMs() - lastYield_ms_ >= kBusyYield_ms) {
    ShowFrame(machine);
    YieldToBrowser();
    DeliverEvents(machine);
    FollowClock(machine);
    lastYield_ms_ = NowMs();
  }
}

}  // namespace host::web
