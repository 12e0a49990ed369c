/*
 * Reads one board's results on a background thread and answers the best from two histories under
 * one mutex: what the file held, and what was added since the start.
 */
#include "host/common/history_worker.h"

#include <iostream>
#include <new>

namespace host {

HistoryWorker::~HistoryWorker() { Stop(); }

void HistoryWorker::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  stop_ = false;
}

void HistoryWorker::Start(ResultsFile& file, uint32_t clock_cs) {
  // Joining the old thread first keeps it from publishing its board into the histories reset
  // below.
  Stop();
  {
    std::lock_guard lock(mutex_);
    known_ = false;
    read_ = BoardHistory{clock_cs, {}};
    added_ = BoardHistory{clock_cs, {}};
  }
  thread_ = std::thread([this, &file, clock_cs] {
    BoardHistory history{clock_cs, {}};
    StoppableReading reader(
        stop_, [&history] { history.best = {}; },
        [&history](const player::ResultRecord& record) { history.Add(record); });
    try {
      file.Read(reader);
    } catch (const ReadingStopped&) {
      return;
    } catch (const std::bad_alloc&) {
      // The best is then not shown; the game plays on.
      std::cerr << "tessaro: out of memory reading the results\n";
      return;
    }
    {
      std::lock_guard lock(mutex_);
      read_ = history;
      known_ = true;
    }
    // Called after the lock is released, so the callback can call Best without deadlocking on
    // mutex_.
    if (ready_) ready_();
  });
}

std::optional<int> HistoryWorker::Best(int16_t gameMode) const {
  std::lock_guard lock(mutex_);
  const std::optional<int> read = known_ ? read_.Best(gameMode) : std::nullopt;
  const std::optional<int> added = added_.Best(gameMode);
  // A record that is in both histories does no harm to a minimum.
  if (read && added) return std::min(*read, *added);
  return read ? read : added;
}

void HistoryWorker::Add(const player::ResultRecord& record) {
  std::lock_guard lock(mutex_);
  added_.Add(record);
}

}  // namespace host
