// Threads for the searches: jobs shared by as many threads as asked, with a
// result that does not depend on how many there are.
#pragma once

#include <functional>
#include <mutex>

namespace solver::detail {

// The lock of what the jobs share. Without threads there is nothing to
// exclude, and std::mutex's error path (a message formatted by snprintf)
// would be most of the C library in the page's solver.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
struct JobsMutex {
  void lock() {}
  void unlock() {}
};
#else
using JobsMutex = std::mutex;
#endif

// The number of threads a search may use: as asked, else the machine's, and
// one where the build has no threads.
int ThreadCount(int asked, int jobs);

// Runs job(0) .. job(jobs - 1) on `threads` threads, in order of index as
// threads come free. Fewer threads than asked when the system gives no more
// (a thread needs memory for its stack): the jobs and so the answer are the
// same. A job that throws stops the rest from starting, and its exception
// comes out here once every thread has ended.
void RunJobs(int jobs, int threads, const std::function<void(int)>& job);

}  // namespace solver::detail
