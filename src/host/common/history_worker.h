// The results kept on the board being played, read from the results file on
// a thread of its own, so that no frame waits for a long history: the window
// starts it as each game begins and shows the best once it is known.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "host/common/results_file.h"

namespace host {

class HistoryWorker {
 public:
  // `ready` is called on the worker's thread when the history is read, to
  // wake the window's thread.
  explicit HistoryWorker(std::function<void()> ready) : ready_(std::move(ready)) {}
  // Stops a reading still going on and waits for its thread.
  ~HistoryWorker();
  HistoryWorker(const HistoryWorker&) = delete;
  HistoryWorker& operator=(const HistoryWorker&) = delete;

  // Reads the results on the board of clock_cs (the file must outlive the
  // worker); a reading of another board is given up.
  void Start(ResultsFile& file, uint32_t clock_cs);

  // The fewest clicks of a win on the board in gameMode; none until the
  // history is read, or when there is none.
  std::optional<int> Best(int16_t gameMode) const;

  // A result kept since the reading began.
  void Add(const player::ResultRecord& record);

 private:
  void Stop();

  std::function<void()> ready_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  bool known_ = false;
  BoardHistory read_;
  BoardHistory added_;
};

}  // namespace host
