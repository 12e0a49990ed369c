// --gif on a whole won game: the program run as a player runs it
// (`tessaro --headless --script won.script --gif game.gif`, the solver's
// 106-click game of the board of 07:00:00.00 with its celebration and
// summary), beside the same run without the GIF. Figures: the GIF's size,
// the game's emulated length, and how many times faster than the game plays
// the run is (times_faster_than_play, at least 10 wanted; the GIF within
// 2 MB).
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host/common/options.h"
#include "host/solve/solve_host.h"
#include "pc/clock_text.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "07:00:00.00";

// The benchmark's own folder, removed at the end.
struct ScratchFolder {
  fs::path path;
  ~ScratchFolder() { fs::remove_all(path); }
};

const fs::path& Scratch() {
  static const ScratchFolder folder = [] {
    ScratchFolder made{fs::temp_directory_path() /
                       ("tessaro_gif_bench_" + std::to_string(getpid()))};
    fs::create_directories(made.path);
    const uint32_t clock_cs = *pc::ParseClockText(kClock);
    const solver::Deal deal = solver::DealFor(1, clock_cs);
    const solver::Solution solution = solver::Solve(deal.board, deal.directions);
    std::ofstream(made.path / "won.script")
        << host::WinningScript(1, clock_cs, solution.clicks, deal.board, "the GIF benchmark");
    return made;
  }();
  return folder.path;
}

void Run(const std::string& extra) {
  const fs::path dir = Scratch();
  const std::string command = std::string("'") + TESSARO_BINARY + "' --headless --clock " + kClock +
                              " --script '" + (dir / "won.script").string() + "' " + extra +
                              " >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the run failed: " + command);
}

// The GIF's frames and the sum of their delays, in seconds.
struct GifFigures {
  int frames = 0;
  double length_s = 0;
};

GifFigures Read(const fs::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("unreadable GIF");
  GifFigures figures;
  figures.frames = gif->ImageCount;
  for (int index = 0; index < gif->ImageCount; ++index) {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, index, &control);
    figures.length_s += control.DelayTime / 100.0;
  }
  DGifCloseFile(gif, &error);
  return figures;
}

void BM_WonGameWithGif(benchmark::State& state) {
  const fs::path gif = Scratch() / "game.gif";
  double wall_s = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Run("--gif '" + gif.string() + "'");
    wall_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const GifFigures figures = Read(gif);
  state.counters["gif_bytes"] = static_cast<double>(fs::file_size(gif));
  state.counters["frames"] = figures.frames;
  state.counters["game_s"] = figures.length_s;
  state.counters["times_faster_than_play"] =
      figures.length_s * static_cast<double>(state.iterations()) / wall_s;
}
BENCHMARK(BM_WonGameWithGif)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WonGameWithoutGif(benchmark::State& state) {
  for (auto _ : state) Run("");
}
BENCHMARK(BM_WonGameWithoutGif)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
