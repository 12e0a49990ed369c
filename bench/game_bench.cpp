// The costs that make up a game: a coin image pasted, the coin pictures
// made at start, one coin turned, a frame composed for a host to show, and
// a whole scripted headless game of 1,000 clicks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/game.h"
#include "host/common/options.h"
#include "host/headless/headless_host.h"
#include "pc/machine.h"

namespace {

// Lets the flip animation's waits end at once: every poll of the clock moves
// virtual time on to the next tick.
class TickingHost : public pc::Host {
 public:
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool /*idle*/) override {
    machine.AdvanceTime(kind == pc::PollKind::kClock ? machine.Clock().PitClocksUntilNextTick()
                                                     : pc::kPitClocksPerSecond / 1000);
  }
};

// A machine and a game with the pictures made and the board on the screen.
struct DealtGame {
  DealtGame() : game(machine) {
    machine.SetHost(&host);
    game.screen.SetGraphicsMode();
    game.MakePieces();
    game.InitTables();
    game.screen.FillBox(0, 0, 297, 195, 1);
    game.DealBoard();
    game.SetUpMouse();
  }
  pc::Machine machine;
  TickingHost host;
  game::Game game;
};

void BM_PasteCoinImage(benchmark::State& state) {
  DealtGame dealt;
  int k = 0;
  for (auto _ : state) {
    dealt.game.screen.PasteImage(dealt.game.ColumnX[k % 12], dealt.game.RowY[k % 8],
                                 dealt.game.Image(k % 8, 1 + k % 8));
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("one 23 x 21 coin frame");
}
BENCHMARK(BM_PasteCoinImage);

void BM_MakePieces(benchmark::State& state) {
  for (auto _ : state) {
    pc::Machine machine;
    game::Game game(machine);
    game.screen.SetGraphicsMode();
    game.MakePieces();
    benchmark::DoNotOptimize(game.ImageStore[7][8][2]);
  }
  state.SetLabel("72 pictures, on a fresh machine");
}
BENCHMARK(BM_MakePieces)->Unit(benchmark::kMicrosecond);

void BM_TurnCoin(benchmark::State& state) {
  DealtGame dealt;
  int k = 0;
  for (auto _ : state) {
    dealt.game.TurnCoin(k % 12, k % 8);
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("16 frames and 2 ticks of virtual time");
}
BENCHMARK(BM_TurnCoin)->Unit(benchmark::kMicrosecond);

void BM_ComposeGraphicsFrame(benchmark::State& state) {
  DealtGame dealt;
  dealt.machine.MovePointer(300, 100);
  pc::Frame frame;
  for (auto _ : state) {
    dealt.machine.ComposeFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("320 x 200 attributes and the pointer to RGB");
}
BENCHMARK(BM_ComposeGraphicsFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeTextFrame(benchmark::State& state) {
  pc::Machine machine;
  game::Game game(machine);
  game.screen.SetTextMode();
  game.ShowClosingNotice();
  pc::Frame frame;
  for (auto _ : state) {
    machine.ComposeFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("80 x 25 cells to 640 x 350 RGB");
}
BENCHMARK(BM_ComposeTextFrame)->Unit(benchmark::kMicrosecond);

// A script of clicks at every cell in turn, each followed by a settle so
// that every click is its own; it then ends with the game running (exit
// status 3), so nothing is written to standard output.
std::string WriteClickScript(int clicks) {
  char path[] = "/tmp/tessaro-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  std::ofstream script(path);
  script << "settle\nkey 1\nsettle\n";
  for (int k = 0; k < clicks; ++k) {
    script << "click " << 12 + 25 * (k % 12) << ' ' << 12 + 25 * (k / 12 % 8) << "\nsettle\n";
  }
  return path;
}

void BM_HeadlessGameOfThousandClicks(benchmark::State& state) {
  constexpr int kClicks = 1000;
  host::Options options;
  options.headless = true;
  options.scriptPath = WriteClickScript(kClicks);
  if (options.scriptPath.empty()) {
    state.SkipWithError("cannot write the script");
    return;
  }
  for (auto _ : state) {
    if (host::RunHeadless(options) != 3) {
      state.SkipWithError("the scripted game did not run to the script's end");
      break;
    }
  }
  std::remove(options.scriptPath.c_str());
  state.counters["clicks_per_s"] = benchmark::Counter(
      static_cast<double>(kClicks) * state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel("tessaro --headless, script read and checked, start-up included");
}
BENCHMARK(BM_HeadlessGameOfThousandClicks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
