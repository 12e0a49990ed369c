// The main loop's cost: one idle pass (a key read and two mouse calls), and
// a scripted run of 1,000 passes with a click in each.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/game.h"
#include "pc/key_codes.h"
#include "pc/machine.h"

namespace {

// Answers the mode prompt, lets the main loop run a number of passes, each
// with a click at a coin when asked to, then ends the game with Escape and a
// key. Time moves on by one millisecond a poll, and to the next tick when the
// game waits on the clock.
class PassCountingHost : public pc::Host {
 public:
  PassCountingHost(int64_t passes, bool click) : passesLeft_(passes), click_(click) {}

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool /*idle*/) override {
    if (kind == pc::PollKind::kClock) {
      machine.AdvanceTime(machine.Clock().PitClocksUntilNextTick());
      if (click_) machine.SetButton(pc::kLeftButton, false);
      return;
    }
    machine.AdvanceTime(pc::kPitClocksPerSecond / 1000);
    if (stage_ == 0) {
      machine.PressKey(pc::KeyForCharacter('1')->stroke, true);
      stage_ = 1;
      return;
    }
    // The main loop reads the keyboard once a pass.
    if (stage_ == 1 && machine.Video().Mode() == pc::VideoMode::kGraphics320x200 &&
        machine.Mouse().PointerShown()) {
      if (--passesLeft_ <= 0) {
        machine.PressKey(pc::KeyForName("Escape")->stroke, true);
        stage_ = 2;
      } else if (click_ && (passesLeft_ % 2) == 0) {
        machine.MovePointer(2 * (12 + 25 * (passesLeft_ % 12)), 12 + 25 * (passesLeft_ % 8));
        machine.SetButton(pc::kLeftButton, true);
      }
      return;
    }
    // Not before the Escape has been read: the quit screen's wait for a key
    // counts only the presses that come after it begins.
    if (stage_ == 2 && machine.Keys().Empty()) {
      machine.PressKey(pc::KeyForCharacter('a')->stroke, true);
      stage_ = 3;
    }
  }

 private:
  int64_t passesLeft_;
  bool click_;
  int stage_ = 0;
};

void RunGame(int64_t passes, bool click) {
  pc::Machine machine;
  PassCountingHost host(passes, click);
  machine.SetHost(&host);
  game::Game game(machine);
  benchmark::DoNotOptimize(game.Main());
}

void BM_IdleMainLoopPass(benchmark::State& state) {
  constexpr int64_t kPasses = 200000;
  for (auto _ : state) RunGame(kPasses, false);
  state.SetItemsProcessed(state.iterations() * kPasses);
  state.SetLabel("items = idle passes (start-up included once per iteration)");
}
BENCHMARK(BM_IdleMainLoopPass)->Unit(benchmark::kMillisecond);

void BM_ThousandPassRunWithClicks(benchmark::State& state) {
  for (auto _ : state) RunGame(1000, true);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandPassRunWithClicks)->Unit(benchmark::kMillisecond);

}  // namespace
