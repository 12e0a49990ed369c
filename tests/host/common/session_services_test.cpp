// The native hosts' services for the player's session: results kept in the
// results file, dated as they are kept, and learnt by the board's history;
// the par worker's states as the session knows them.
#include "host/common/session_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "host/common/local_date.h"
#include "test_support.h"

namespace host {
namespace {

player::ResultRecord Win(int clicks) {
  player::ResultRecord record;
  record.clock_cs = 4320000;
  record.gameMode = 1;
  record.outcome = player::Outcome::kWin;
  record.clicks = clicks;
  record.flips = clicks + 100;
  return record;
}

TEST(SessionServices, ResultsAreDatedKeptAndLearntByTheHistory) {
  const auto dir = testing_support::ScratchDirectory("session_services");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes);
  HistoryWorker history([] {});
  history.Start(file, 4320000);
  FileResults results(history);
  // No file: nothing kept, and no fault.
  results.Keep(Win(50));
  results.Use(&file);
  results.Keep(Win(40));
  const std::vector<player::ResultRecord> kept = file.ReadAll();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].clicks, 40);
  EXPECT_EQ(kept[0].date, LocalDate());
  // The history has the record kept whether or not its reading was done.
  for (int i = 0; i < 200 && !results.Best(1); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(results.Best(1), 40);
  EXPECT_EQ(results.Best(0), std::nullopt);
  EXPECT_EQ(notes.str(), "");
}

// The date of a result follows TESSARO_TODAY, as the daily board does; a
// daily game keeps the date of its board.
TEST(SessionServices, ResultsAreDatedTheDayTheDailyBoardTakes) {
  const auto dir = testing_support::ScratchDirectory("session_services_today");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes);
  HistoryWorker history([] {});
  FileResults results(history);
  results.Use(&file);
  setenv(kTodayVariable, "2031-02-03", 1);
  EXPECT_EQ(LocalDate(), "2031-02-03");
  results.Keep(Win(40));
  player::ResultRecord daily = Win(41);
  daily.date = "2031-02-02";
  daily.daily = true;
  results.Keep(daily);
  unsetenv(kTodayVariable);
  const std::vector<player::ResultRecord> kept = file.ReadAll();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].date, "2031-02-03");
  EXPECT_EQ(kept[1].date, "2031-02-02");
  EXPECT_TRUE(kept[1].daily);
  EXPECT_EQ(notes.str(), "");
}

TEST(SessionServices, AnIdleWorkerHasNoParAndNoHint) {
  ParWorker worker([] {});
  WorkerPar par(worker);
  EXPECT_EQ(par.Current(), player::ParState::kNone);
  EXPECT_EQ(par.TakeHint(), std::nullopt);
}

}  // namespace
}  // namespace host
