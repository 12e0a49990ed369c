/*
 * Gathers statistics on a background thread, one reading at a time. Start ends the previous
 * reading, then launches a thread that publishes its state and figures under the mutex and calls
 * the callback. Stop raises an atomic flag and joins.
 */
#include "host/common/statistics_worker.h"

#include <iostream>
#include <new>

namespace host {

StatisticsWorker::~StatisticsWorker() { Stop(); }

void StatisticsWorker::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Lowered only after the join; otherwise the next reading would find it raised and stop too.
  stop_ = false;
  std::lock_guard lock(mutex_);
  // A stopped reading leaves without touching the state, so it is reset here; a finished one keeps
  // its result.
  if (state_ == State::kReading) state_ = State::kIdle;
}

void StatisticsWorker::Start(ResultsFile& file, const player::Date& today) {
  // Assigning to a thread that is still joinable would terminate the program, so the old one is
  // joined first.
  Stop();
  {
    std::lock_guard lock(mutex_);
    state_ = State::kReading;
    figures_.reset();
  }
  thread_ = std::thread([this, &file, today] {
    State state = State::kRead;
    std::optional<player::Statistics> figures;
    try {
      player::StatisticsGatherer gatherer(today);
      StoppableReading reader(
          stop_, [&gatherer] { gatherer.Clear(); },
          [&gatherer](const player::ResultRecord& record) { gatherer.Add(record); });
      file.Read(reader);
      figures = gatherer.Figures();
    } catch (const ReadingStopped&) {
      return;
    } catch (const std::bad_alloc&) {
      std::cerr << "tessaro: out of memory reading the results\n";
      state = State::kFailed;
    }
    {
      std::lock_guard lock(mutex_);
      state_ = state;
      figures_ = std::move(figures);
    }
    // Called with the mutex released, so the callback may ask for Current or Figures without
    // deadlock.
    if (ready_) ready_();
  });
}

StatisticsWorker::State StatisticsWorker::Current() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::optional<player::Statistics> StatisticsWorker::Figures() const {
  std::lock_guard lock(mutex_);
  return figures_;
}

}  // namespace host
