// The native hosts' services for the player's session (player/session.h):
// the par and hints from the par worker's threads, and the results kept in
// the results file with the board's history read beside it.
#pragma once

#include "host/common/history_worker.h"
#include "host/common/par_worker.h"
#include "host/common/results_file.h"
#include "player/session.h"

namespace host {

class WorkerPar : public player::ParSource {
 public:
  explicit WorkerPar(ParWorker& worker) : worker_(worker) {}
  void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) override;
  player::ParState Current() const override;
  int Par() const override;
  void AskHint(const game::BoardColours& board, int clicksSoFar) override;
  std::optional<player::HintAnswer> TakeHint() override;

 private:
  ParWorker& worker_;
};

// Each record dated the player's local date as it is kept (a daily game's
// comes dated with its board's date); the best read
// from the board's history, which learns each record kept.
class FileResults : public player::ResultStore {
 public:
  explicit FileResults(HistoryWorker& history) : history_(history) {}
  void Use(ResultsFile* file) { file_ = file; }
  void Keep(const player::ResultRecord& record) override;
  std::optional<int> Best(int16_t gameMode) const override;

 private:
  HistoryWorker& history_;
  ResultsFile* file_ = nullptr;
};

}  // namespace host
