/*
 * Hands out job indices from one atomic counter to the calling thread and its helpers alike, so no
 * index runs twice and a slow job holds up only its own thread.
 */
#include "solver/jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace solver::detail {

int ThreadCount(int asked, int jobs) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)asked;
  (void)jobs;
  return 1;
#else
  const int machine = static_cast<int>(std::thread::hardware_concurrency());
  // Asked 8 for 3 jobs gives 3; asked 0 with a machine count of 0 gives 1, as do 0 jobs.
  return std::clamp(asked > 0 ? asked : std::max(machine, 1), 1, std::max(jobs, 1));
#endif
}

void RunJobs(int jobs, int threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  JobsMutex failedMutex;
  std::exception_ptr failed;
  const auto work = [&]() {
    try {
      for (int k = next++; k < jobs; k = next++) job(k);
    } catch (...) {
      // Ends the other threads' loops at their next fetch; jobs already running finish.
      next = jobs;
      const std::lock_guard lock(failedMutex);
      if (!failed) failed = std::current_exception();
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)threads;
  work();
#else
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  // Joining first lets failed be read below without the lock.
  for (std::thread& thread : pool) thread.join();
#endif
  if (failed) std::rethrow_exception(failed);
}

}  // namespace solver::detail
