// The statistics read off the window's thread: every result counted once,
// even when the file is mended (and so read again) on the way, and a
// reading given up when the panel closes.
#include "host/common/statistics_worker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/player_fixtures.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Line(int clicks, player::Outcome outcome = player::Outcome::kWin) {
  player::ResultRecord r = testing_support::WonGame(clicks);
  r.outcome = outcome;
  return player::FormatResult(r) + "\n";
}

// Waits for the worker's `ready`.
class Readiness {
 public:
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      ready_ = true;
      changed_.notify_all();
    };
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
};

TEST(StatisticsWorker, CountsEveryResultOnceThoughTheFileIsMended) {
  const fs::path dir = testing_support::ScratchDirectory("statistics_mended");
  const fs::path path = dir / "results.tsv";
  // A line that is no result, in the middle: the reading moves it aside and
  // reads the file again.
  std::ofstream(path) << player::ResultsHeader() << Line(33) << "not a result\n"
                      << Line(31) << Line(40, player::Outcome::kQuit);
  std::ostringstream notes;
  ResultsFile file(path, notes, dir);
  Readiness readiness;
  StatisticsWorker worker(readiness.Callback());
  EXPECT_EQ(worker.Current(), StatisticsWorker::State::kIdle);
  worker.Start(file, {2026, 12, 24});
  readiness.Wait();
  ASSERT_EQ(worker.Current(), StatisticsWorker::State::kRead);
  const auto figures = worker.Figures();
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->modes[1].played, 3);
  EXPECT_EQ(figures->modes[1].won, 2);
  EXPECT_EQ(figures->modes[1].bestOverPar, 1);
  EXPECT_EQ(figures->modes[1].last.size(), 3u);
  EXPECT_NE(notes.str().find("moved it to"), std::string::npos) << notes.str();
  fs::remove_all(dir);
}

TEST(StatisticsWorker, NoFileIsAnEmptyHistory) {
  const fs::path dir = testing_support::ScratchDirectory("statistics_none");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes, dir);
  Readiness readiness;
  StatisticsWorker worker(readiness.Callback());
  worker.Start(file, {2026, 12, 24});
  readiness.Wait();
  ASSERT_TRUE(worker.Figures());
  EXPECT_TRUE(worker.Figures()->Empty());
  fs::remove_all(dir);
}

TEST(StatisticsWorker, StopGivesUpTheReading) {
  const fs::path dir = testing_support::ScratchDirectory("statistics_stopped");
  const fs::path path = dir / "results.tsv";
  {
    std::ofstream out(path);
    out << player::ResultsHeader();
    for (int k = 0; k < 200000; ++k) out << Line(31 + k % 50);
  }
  std::ostringstream notes;
  ResultsFile file(path, notes, dir);
  StatisticsWorker worker(nullptr);
  worker.Start(file, {2026, 12, 24});
  worker.Stop();
  // Given up or finished in the meantime; never left reading.
  EXPECT_NE(worker.Current(), StatisticsWorker::State::kReading);
  // Started again, it reads the whole history.
  Readiness readiness;
  StatisticsWorker again(readiness.Callback());
  again.Start(file, {2026, 12, 24});
  readiness.Wait();
  EXPECT_EQ(again.Figures()->modes[1].played, 200000);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
