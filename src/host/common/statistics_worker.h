// The statistics of every result kept, read from the results file on a
// thread of its own: a long history takes a while, and the window's panel
// says so and stays ready for the key that closes it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "host/common/results_file.h"
#include "player/statistics.h"

namespace host {

class StatisticsWorker {
 public:
  enum class State { kIdle, kReading, kRead, kFailed };

  // `ready` is called on the worker's thread when the reading ends, to wake
  // the window's thread.
  explicit StatisticsWorker(std::function<void()> ready) : ready_(std::move(ready)) {}
  // Stops a reading still going on and waits for its thread.
  ~StatisticsWorker();
  StatisticsWorker(const StatisticsWorker&) = delete;
  StatisticsWorker& operator=(const StatisticsWorker&) = delete;

  // Reads every result afresh (the file must outlive the reading), the
  // current runs of days counted to `today`; a reading going on is given up.
  void Start(ResultsFile& file, const player::Date& today);
  // Gives up a reading going on.
  void Stop();

  State Current() const;
  // The figures, once read.
  std::optional<player::Statistics> Figures() const;

 private:
  std::function<void()> ready_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  State state_ = State::kIdle;
  std::optional<player::Statistics> figures_;
};

}  // namespace host
