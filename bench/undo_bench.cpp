// Undo in a long game: the game of 300 clicks played again from its input
// log, on a fresh machine, to the moment before its last click, with no
// frame composed. The window's undo costs this, and the player waits for it.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/game.h"
#include "pc/bios_clock.h"
#include "pc/key_codes.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "player/board_geometry.h"
#include "player/input_log.h"

namespace {

struct Played {};

class RebuildHost : public pc::Host {
 public:
  explicit RebuildHost(const player::InputLog& log)
      : replay_(std::vector<player::LoggedInput>(log.Entries().begin(), log.Entries().end())) {}
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    if (!replay_.Feed(machine, kind, idle)) throw Played{};
  }

 private:
  player::LogReplay replay_;
};

// The mode key, then a click every two seconds (each flip has long ended),
// walking over the board, and the pointer's way to each click in 20 moves
// 20 ms apart, as a mouse sends them.
player::InputLog LongGame(int clicks) {
  constexpr uint64_t kSecond = pc::kPitClocksPerSecond;
  std::vector<player::LoggedInput> entries;
  std::vector<size_t> marks;
  player::HeldAction key;
  key.kind = player::HeldAction::Kind::kKey;
  key.stroke = pc::KeyForCharacter('1')->stroke;
  key.entersBuffer = true;
  entries.push_back({kSecond, key});
  for (int k = 0; k < clicks; ++k) {
    const uint64_t at = 2 * kSecond * static_cast<uint64_t>(k + 1);
    const player::ScreenPoint middle = player::CellMiddle({(k * 5) % 12, (k * 3) % 8});
    for (int step = 20; step > 0; --step) {
      player::HeldAction on;
      on.x_units = (middle.x + step) * pc::kMouseUnitsPerPixelX;
      on.y_units = middle.y + step / 2;
      entries.push_back({at - static_cast<uint64_t>(step) * (kSecond / 50), on});
    }
    player::HeldAction move;
    move.x_units = middle.x * pc::kMouseUnitsPerPixelX;
    move.y_units = middle.y;
    entries.push_back({at, move});
    player::HeldAction press;
    press.kind = player::HeldAction::Kind::kButton;
    press.buttonBit = pc::kLeftButton;
    press.down = true;
    marks.push_back(entries.size());
    entries.push_back({at, press});
    press.down = false;
    entries.push_back({at + pc::kPitClocksPerTick, press});
  }
  player::InputLog log;
  log.Assign(std::move(entries), std::move(marks));
  return log;
}

void BM_UndoIn300ClickGame(benchmark::State& state) {
  const player::InputLog game = LongGame(300);
  const player::InputLog undone = game.Prefix(299);
  int16_t clicks = 0;
  for (auto _ : state) {
    pc::Machine machine;
    RebuildHost host(undone);
    machine.SetHost(&host);
    game::Game played(machine);
    try {
      played.Main();
    } catch (const Played&) {
    }
    clicks = played.ClickCount;
  }
  if (clicks != 299) state.SkipWithError("the game played again has not 299 clicks");
  state.SetLabel("300 clicks and 6,000 moves, back to 299 clicks");
}
BENCHMARK(BM_UndoIn300ClickGame)->Unit(benchmark::kMillisecond);

}  // namespace
