// The program under a limit on its memory: whatever it runs out of memory
// in, it ends with a message and the internal-fault status, never an abort.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/common/exit_status.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kAddressSanitizer;

// Runs the program under `ulimit -v limit_kb`; the raw wait status.
int RunLimited(const fs::path& dir, long limit_kb, const std::string& arguments) {
  const std::string command = "ulimit -v " + std::to_string(limit_kb) + " && exec '" +
                              TESSARO_BINARY + "' " + arguments + " >'" +
                              (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
  return std::system(command.c_str());
}

bool Succeeded(int raw) { return WIFEXITED(raw) && WEXITSTATUS(raw) == 0; }

TEST(MemoryLimit, RunningOutOfMemoryEndsWithAMessageAndTheFaultStatus) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space";
  const fs::path dir = testing_support::ScratchDirectory("memory_limit");
  const std::string solve = "--solve normal --clock 09:30:00.00";
  // The least address space in which the program reaches its main routine
  // and ends well, to within 128 KB: below it the loader or the libraries'
  // own start-up give up, before any of the program's code runs.
  long low_kb = 4'000;
  long high_kb = 400'000;
  ASSERT_TRUE(Succeeded(RunLimited(dir, high_kb, "--version")));
  while (high_kb - low_kb > 128) {
    const long middle_kb = (low_kb + high_kb) / 2;
    (Succeeded(RunLimited(dir, middle_kb, "--version")) ? high_kb : low_kb) = middle_kb;
  }
  // From there up, each limit finds the solver short of memory somewhere
  // else, until it has enough. The steps are coarse: with its threads
  // refused, the solver searches on one, seconds a run.
  int outOfMemory = 0;
  for (long limit_kb = high_kb; limit_kb < high_kb + 6'000; limit_kb += 500) {
    SCOPED_TRACE("ulimit -v " + std::to_string(limit_kb));
    const int raw = RunLimited(dir, limit_kb, solve);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << ": "
                                << testing_support::ReadFile(dir / "stderr");
    const int status = WEXITSTATUS(raw);
    const std::string err = testing_support::ReadFile(dir / "stderr");
    if (status == 0) break;
    EXPECT_EQ(status, host::kExitInternalFault) << err;
    EXPECT_EQ(err, "tessaro: out of memory\n");
    ++outOfMemory;
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran the solver out of memory";
}

}  // namespace
