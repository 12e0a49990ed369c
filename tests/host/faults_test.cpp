// The program under faults from outside: a signal in the middle of a run,
// files it cannot read or write, a script far longer than any played by
// hand. Each runs the built program as a user's shell would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/common/printable.h"
#include "host/common/script.h"
#include "host/common/stale_outputs.h"
#include "test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::kAddressSanitizer;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteFile;

constexpr int kClosed = -2;

// How the program is started: in `dir`, its standard output and error going
// to files there.
struct Launch {
  explicit Launch(fs::path in) : dir(std::move(in)) {}
  fs::path dir;
  std::vector<std::string> arguments;
  int standardInput = -1;   // /dev/null when none; kClosed: none at all
  fs::path standardOutput;  // `dir`/stdout when none
  std::vector<std::string> unset;
  std::vector<std::string> extraEnvironment;
  std::optional<rlim_t> fileSizeLimit_bytes;
};

struct Ended {
  bool exited = false;  // as opposed to killed by a signal
  int status = -1;
  long maxRss_kb = 0;
  std::string out;
  std::string err;
};

pid_t Start(const Launch& launch) {
  std::vector<std::string> arguments{TESSARO_BINARY};
  arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool dropped = false;
    for (const std::string& name : launch.unset) dropped |= text.rfind(name + "=", 0) == 0;
    if (!dropped) environment.push_back(text);
  }
  environment.insert(environment.end(), launch.extraEnvironment.begin(),
                     launch.extraEnvironment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::string out =
      (launch.standardOutput.empty() ? launch.dir / "stdout" : launch.standardOutput).string();
  const std::string err = (launch.dir / "stderr").string();
  const std::string dir = launch.dir.string();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe between fork and exec.
  const int in = launch.standardInput >= 0         ? launch.standardInput
                 : launch.standardInput == kClosed ? 0
                                                   : open("/dev/null", O_RDONLY);
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || outFd < 0 || errFd < 0 || chdir(dir.c_str()) != 0) _exit(126);
  if (launch.standardInput == kClosed) {
    close(0);
  } else {
    dup2(in, 0);
  }
  dup2(outFd, 1);
  dup2(errFd, 2);
  // The program starts with the signals a shell would give it.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  if (launch.fileSizeLimit_bytes) {
    // As `ulimit -f` gives it: past the limit SIGXFSZ would end a program
    // that does not see to it.
    const rlimit limit{*launch.fileSizeLimit_bytes, *launch.fileSizeLimit_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Waits for the program; kills it if it has not ended within the time.
Ended Finish(pid_t pid, const fs::path& dir,
             std::chrono::milliseconds within = std::chrono::minutes(2)) {
  Ended ended;
  int raw = 0;
  rusage usage{};
  const auto until = std::chrono::steady_clock::now() + within;
  for (;;) {
    const pid_t done = wait4(pid, &raw, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "the program did not end within " << within.count() << " ms";
      kill(pid, SIGKILL);
      wait4(pid, &raw, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ended.exited = WIFEXITED(raw);
  ended.status = ended.exited ? WEXITSTATUS(raw) : -1;
  ended.maxRss_kb = usage.ru_maxrss;
  ended.out = ReadFile(dir / "stdout");
  ended.err = ReadFile(dir / "stderr");
  return ended;
}

Ended RunToEnd(const Launch& launch) { return Finish(Start(launch), launch.dir); }

bool WaitUntil(const std::function<bool()>& ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A game that clicks coin after coin for far longer than a test waits: the
// run spends most of its time in the flips' pauses. `started` appears once
// the game is on.
std::string LongGame() {
  std::string script = "settle\nkey 1\nsettle\ntext started\n";
  for (int k = 0; k < 50000; ++k) {
    script += "click " + std::to_string(20 + k * 13 % 270) + " " +
              std::to_string(20 + k * 7 % 160) + "\nsettle\n";
  }
  return script;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
  // Where the signal finds the program: in the middle of a game, or
  // blocked reading a script from a pipe that has not ended.
  bool whileReadingPipe;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalTest : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalTest, EndsAtOnceWithTheShellsStatusAndWritesNothing) {
  const SignalCase& c = GetParam();
  const fs::path dir = ScratchDirectory(std::string("signal_") + c.name);
  Launch launch(dir);

  int pipeEnds[2] = {-1, -1};
  int master = -1;
  int terminal = -1;
  termios before{};
  if (c.whileReadingPipe) {
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    launch.arguments = {"--headless", "--script", "-"};
    launch.standardInput = pipeEnds[0];
  } else {
    WriteFile(dir / "long.script", LongGame());
    launch.arguments = {"--headless", "--script", "long.script"};
    // Standard input is a terminal, whose modes must come through as they
    // were.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    if (terminal >= 0 && tcgetattr(terminal, &before) == 0) launch.standardInput = terminal;
  }

  const pid_t pid = Start(launch);
  bool ready = false;
  if (c.whileReadingPipe) {
    const std::string opening = "settle\nkey 1\n";
    // Once the program has taken what was written, it waits in a read.
    ready = write(pipeEnds[1], opening.data(), opening.size()) == ssize_t(opening.size()) &&
            WaitUntil([&] {
              int unread = -1;
              return ioctl(pipeEnds[0], FIONREAD, &unread) == 0 && unread == 0;
            });
  } else {
    ready = WaitUntil([&] { return fs::exists(dir / "started"); });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(ready) << "the program never reached the moment to signal";
  kill(pid, ready ? c.signal : SIGKILL);
  const Ended ended = Finish(pid, dir, std::chrono::seconds(10));
  for (const int end : pipeEnds) {
    if (end >= 0) close(end);
  }

  EXPECT_TRUE(ended.exited) << "killed by the signal rather than ending on it";
  EXPECT_EQ(ended.status, c.status);
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err, "");
  if (launch.standardInput == terminal && terminal >= 0) {
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_TRUE(SameModes(before, after)) << "the terminal's modes changed";
  }
  for (const int fd : {terminal, master}) {
    if (fd >= 0) close(fd);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SignalTest,
                         testing::Values(SignalCase{"interrupt_in_game", SIGINT, 130, false},
                                         SignalCase{"terminate_in_game", SIGTERM, 143, false},
                                         SignalCase{"hang_up_in_game", SIGHUP, 129, false},
                                         SignalCase{"interrupt_reading", SIGINT, 130, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IoCase {
  const char* name;
  std::string script;  // written to input.script and run headless when given
  std::vector<std::string> arguments;
  std::optional<rlim_t> fileSizeLimit_bytes;
  const char* standardOutput;
  // The one line expected on standard error, and a file that must not be
  // left behind.
  std::string message;
  const char* absent;
  // A file there before the run, which must keep what it held.
  const char* kept = nullptr;
  bool standardInputClosed = false;
};

// No temporary file is left in the folder.
std::vector<std::string> TemporaryFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".tessaro-")) found.push_back(name);
  }
  return found;
}

const std::string kOldContents = "what the file held before\n";

void PrintTo(const IoCase& c, std::ostream* os) { *os << c.name; }

class IoFaultTest : public testing::TestWithParam<IoCase> {};

TEST_P(IoFaultTest, OneLineNamingPathAndReasonThenStatus2) {
  const IoCase& c = GetParam();
  const fs::path dir = ScratchDirectory(std::string("io_") + c.name);
  Launch launch(dir);
  launch.arguments = c.arguments;
  launch.fileSizeLimit_bytes = c.fileSizeLimit_bytes;
  if (c.standardOutput != nullptr) launch.standardOutput = c.standardOutput;
  if (!c.script.empty()) {
    WriteFile(dir / "input.script", c.script);
    launch.arguments = {"--headless", "--script", "input.script"};
  }
  launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  if (c.kept != nullptr) WriteFile(dir / c.kept, kOldContents);
  if (c.standardInputClosed) launch.standardInput = kClosed;
  const Ended ended = RunToEnd(launch);
  if (ended.err.find("this build has no window") != std::string::npos) {
    GTEST_SKIP() << "a build without the window";
  }
  EXPECT_TRUE(ended.exited) << "killed by a signal";
  EXPECT_EQ(ended.err, c.message + "\n");
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(ended.out, "");
  if (c.absent != nullptr) {
    EXPECT_FALSE(fs::exists(dir / c.absent)) << "left behind: " << c.absent;
  }
  if (c.kept != nullptr) {
    EXPECT_EQ(ReadFile(dir / c.kept), kOldContents) << c.kept;
  }
  EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
}

std::string Reason(int error) { return std::strerror(error); }

// The board on the screen: enough to write that no small limit holds.
const std::string kOnTheBoard = "settle\nkey 1\nsettle\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, IoFaultTest,
    testing::Values(IoCase{"shot_in_missing_directory",
                           "settle\nshot missing/a.png\n",
                           {},
                           {},
                           nullptr,
                           "tessaro: cannot write 'missing/a.png': " + Reason(ENOENT),
                           "missing"},
                    IoCase{"text_in_missing_directory",
                           "settle\ntext missing/a.txt\n",
                           {},
                           {},
                           nullptr,
                           "tessaro: cannot write 'missing/a.txt': " + Reason(ENOENT),
                           "missing"},
                    IoCase{"text_onto_directory",
                           "settle\ntext .\n",
                           {},
                           {},
                           nullptr,
                           "tessaro: cannot write '.': " + Reason(EISDIR),
                           nullptr},
                    // Writing stops part way: no half file, and no word from libpng.
                    IoCase{"shot_cut_short",
                           kOnTheBoard + "shot a.png\n",
                           {},
                           1024,
                           nullptr,
                           "tessaro: cannot write 'a.png': " + Reason(EFBIG),
                           "a.png"},
                    IoCase{"shot_cut_short_keeps_the_old_file",
                           kOnTheBoard + "shot a.png\n",
                           {},
                           1024,
                           nullptr,
                           "tessaro: cannot write 'a.png': " + Reason(EFBIG),
                           nullptr,
                           "a.png"},
                    IoCase{"text_cut_short",
                           kOnTheBoard + "text a.txt\n",
                           {},
                           1024,
                           nullptr,
                           "tessaro: cannot write 'a.txt': " + Reason(EFBIG),
                           "a.txt"},
                    IoCase{"missing_script",
                           "",
                           {"--headless", "--script", "none.script"},
                           {},
                           nullptr,
                           "tessaro: cannot read script 'none.script': " + Reason(ENOENT),
                           nullptr},
                    IoCase{"script_from_closed_standard_input",
                           "",
                           {"--headless", "--script", "-"},
                           {},
                           nullptr,
                           "tessaro: cannot read script '-': " + Reason(EBADF),
                           nullptr,
                           nullptr,
                           true},
                    IoCase{"script_is_directory",
                           "",
                           {"--headless", "--script", "."},
                           {},
                           nullptr,
                           "tessaro: cannot read script '.': " + Reason(EISDIR),
                           nullptr},
                    // The closing notice has nowhere to go.
                    IoCase{"standard_output_full",
                           kOnTheBoard + "key Escape\nsettle\nkey a\n",
                           {},
                           {},
                           "/dev/full",
                           "tessaro: cannot write standard output: " + Reason(ENOSPC),
                           nullptr},
                    IoCase{"record_in_missing_directory",
                           "",
                           {"--record", "missing/game.script"},
                           {},
                           nullptr,
                           "tessaro: cannot write 'missing/game.script': " + Reason(ENOENT),
                           "missing"},
                    // A recording that cannot be written fails before the game.
                    IoCase{"record_to_a_full_device",
                           "",
                           {"--record", "/dev/full"},
                           {},
                           nullptr,
                           "tessaro: cannot write '/dev/full': " + Reason(ENOSPC),
                           nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A signal in the middle of a shot leaves either the picture the file held
// before or the new one, whole, and no temporary file: the signal lands
// during the first shot, or during a later one once the file has been
// replaced.
TEST(Faults, SignalDuringAShotLeavesTheOldFileOrTheNewOne) {
  std::string script = kOnTheBoard + "text started\n";
  for (int k = 0; k < 20000; ++k) script += "shot a.png\n";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (int attempt = 0; attempt < 6; ++attempt) {
      const bool afterTheFirst = attempt % 2 == 1;
      SCOPED_TRACE("signal " + std::to_string(signal) + ", attempt " + std::to_string(attempt));
      const fs::path dir = ScratchDirectory("signal_during_shot");
      WriteFile(dir / "input.script", script);
      WriteFile(dir / "a.png", kOldContents);
      Launch launch(dir);
      launch.arguments = {"--headless", "--script", "input.script"};
      const pid_t pid = Start(launch);
      const bool ready = WaitUntil([&] {
        return afterTheFirst ? ReadFile(dir / "a.png") != kOldContents
                             : fs::exists(dir / "started");
      });
      std::this_thread::sleep_for(std::chrono::microseconds(300 * attempt));
      kill(pid, ready ? signal : SIGKILL);
      const Ended ended = Finish(pid, dir, std::chrono::seconds(10));
      EXPECT_TRUE(ended.exited);
      EXPECT_EQ(ended.status, 128 + signal);
      const std::string now = ReadFile(dir / "a.png");
      if (afterTheFirst || now != kOldContents) {
        testing_support::RgbPicture picture;
        EXPECT_TRUE(testing_support::ReadPng(dir / "a.png", picture))
            << "a.png is neither the old file nor a whole picture (" << now.size() << " bytes)";
        EXPECT_EQ(picture.width, 320);
      }
      EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
    }
  }
}

// A run killed while it writes leaves its hidden temporary file: the next
// run that writes in that folder removes it, with whatever else is surely
// abandoned, and leaves every other file alone.
TEST(Faults, TheNextRunRemovesWhatAKilledRunLeft) {
  const fs::path dir = ScratchDirectory("killed_leftovers");
  std::string shots = kOnTheBoard;
  for (int k = 0; k < 20000; ++k) shots += "shot a.png\n";
  WriteFile(dir / "shots.script", shots);
  std::vector<std::string> killed;
  for (int attempt = 0; attempt < 20 && killed.empty(); ++attempt) {
    // The shot of this run, not one an earlier attempt left: the run is
    // killed while it writes its shots, not before it has begun.
    fs::remove(dir / "a.png");
    Launch launch(dir);
    launch.arguments = {"--headless", "--script", "shots.script"};
    const pid_t pid = Start(launch);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir / "a.png"); }));
    kill(pid, SIGKILL);
    Finish(pid, dir, std::chrono::seconds(10));
    killed = TemporaryFiles(dir);
  }
  ASSERT_FALSE(killed.empty()) << "no run killed in 20 left a temporary file";

  // A process that is surely gone, and this one, which lives.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child);
  const std::string living = host::TemporaryPrefix();
  const std::string tag = living.substr(std::string(".tessaro-").size(), 8);
  const std::string elsewhere = tag == "0badcafe" ? "0badcaff" : "0badcafe";
  struct Leftover {
    std::string name;
    bool dayOld;
    bool removed;
  };
  const std::vector<Leftover> leftovers = {
      {".tessaro-" + tag + "-" + gone + "-Abc123", false, true},
      // This process writes it: it started before the file was written.
      {living + "Abc123", false, false},
      {".tessaro-" + elsewhere + "-" + gone + "-Abc123", false, false},
      {".tessaro-" + elsewhere + "-" + gone + "-Def456", true, true},
      {".tessaro-Abc123", false, false},
      {".tessaro-Def456", true, true},
      {".tessaro-notes.txt", true, false},
      {".tessaro-" + tag + "-" + gone + "-Ab_123", true, false},
  };
  for (const Leftover& leftover : leftovers) {
    WriteFile(dir / leftover.name, kOldContents);
    if (leftover.dayOld) {
      fs::last_write_time(dir / leftover.name,
                          fs::file_time_type::clock::now() - std::chrono::hours(25));
    }
  }
  // A folder of that name is not a file the program wrote.
  fs::create_directory(dir / (".tessaro-" + tag + "-" + gone + "-Dir789"));

  WriteFile(dir / "one.script", kOnTheBoard + "shot b.png\n");
  Launch launch(dir);
  launch.arguments = {"--headless", "--script", "one.script"};
  const Ended ended = RunToEnd(launch);
  EXPECT_EQ(ended.status, 3) << ended.err;
  EXPECT_TRUE(fs::exists(dir / "b.png"));
  for (const std::string& name : killed) {
    EXPECT_FALSE(fs::exists(dir / name)) << "the killed run's " << name << " is still there";
  }
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(fs::exists(dir / leftover.name), !leftover.removed)
        << leftover.name << (leftover.dayOld ? ", a day old" : ", new") << ": "
        << (leftover.removed ? "not removed" : "removed");
  }
  EXPECT_TRUE(fs::is_directory(dir / (".tessaro-" + tag + "-" + gone + "-Dir789")));
}

// The shell's <(...) and a named pipe are read once only: the script must
// still be read twice, and the game run to its end.
TEST(Faults, ScriptOnANamedPipeRunsWhole) {
  const fs::path dir = ScratchDirectory("named_pipe");
  ASSERT_EQ(mkfifo((dir / "script").c_str(), 0600), 0);
  Launch launch(dir);
  launch.arguments = {"--headless", "--script", "script"};
  const pid_t pid = Start(launch);
  {
    std::ofstream pipe(dir / "script");
    pipe << "settle\nkey 1\nsettle\nkey Escape\nsettle\nkey a\n";
  }
  const Ended ended = Finish(pid, dir);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_TRUE(ended.out == testing_support::ExpectedNoticeDump())
      << "standard output is not the closing notice:\n"
      << ended.out;
}

// A pipe that never ends stops at the limit on a script's size, with a
// script error, rather than filling the disk with its copy.
TEST(Faults, EndlessPipeStopsAtTheScriptLimit) {
  const fs::path dir = ScratchDirectory("endless_pipe");
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  Launch launch(dir);
  launch.arguments = {"--headless", "--script", "-"};
  launch.standardInput = ends[0];
  const pid_t pid = Start(launch);
  close(ends[0]);
  signal(SIGPIPE, SIG_IGN);
  std::string lines;
  for (int k = 0; k < 8192; ++k) lines += "wait 1\n";
  uint64_t written = 0;
  // The reader goes when it has seen enough; the writer stops then.
  while (written < 4 * host::kMaxScript_bytes) {
    const ssize_t n = write(ends[1], lines.data(), lines.size());
    if (n <= 0) break;
    written += uint64_t(n);
  }
  close(ends[1]);
  const Ended ended = Finish(pid, dir);
  EXPECT_EQ(ended.status, 2);
  EXPECT_LT(written, 2 * host::kMaxScript_bytes);
  EXPECT_NE(ended.err.find("the script goes on past 64 MiB"), std::string::npos) << ended.err;
}

// A script is never held whole: a hundred times the lines, the same memory.
TEST(Faults, LongScriptRunsInBoundedMemory) {
  const fs::path dir = ScratchDirectory("long_script");
  const auto write = [&](const char* name, int lines) {
    static const char* const kLines[] = {"wait 1\n", "# a comment\n", "move 100 100\n", "ticks 1\n",
                                         "\n",       "key Shift\n"};
    std::string script = "settle\n";
    for (int k = 0; k < lines; ++k) script += kLines[k % 6];
    WriteFile(dir / name, script);
  };
  // The sanitizer's run is slower, and keeps freed memory aside unless told
  // not to.
  write("short.script", 10'000);
  write("long.script", kAddressSanitizer ? 200'000 : 1'000'000);
  const std::vector<std::string> environment{"ASAN_OPTIONS=quarantine_size_mb=0"};

  for (const bool fromStandardInput : {false, true}) {
    SCOPED_TRACE(fromStandardInput ? "standard input" : "file");
    long rss_kb[2] = {0, 0};
    const char* const names[2] = {"short.script", "long.script"};
    for (int k = 0; k < 2; ++k) {
      Launch launch(dir);
      launch.extraEnvironment = environment;
      int in = -1;
      if (fromStandardInput) {
        in = open((dir / names[k]).c_str(), O_RDONLY);
        launch.standardInput = in;
        launch.arguments = {"--headless", "--script", "-"};
      } else {
        launch.arguments = {"--headless", "--script", names[k]};
      }
      const Ended ended = RunToEnd(launch);
      if (in >= 0) close(in);
      // The script ends while the game still waits at its prompt.
      EXPECT_EQ(ended.status, 3) << ended.err;
      rss_kb[k] = ended.maxRss_kb;
    }
    EXPECT_LT(rss_kb[1] - rss_kb[0], 8 * 1024)
        << "peak memory " << rss_kb[0] << " kB for the short script, " << rss_kb[1]
        << " kB for the long one";
  }
}

// No output replaces a file the program keeps: the results file, however
// the output's path spells it and whether or not it has been begun, is left
// as it was, with a message and status 2, and nothing is written.
TEST(Faults, NoOutputWritesOverTheResultsFile) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string script;
    std::string message;
  };
  const std::string spelt = "data/tessaro/../tessaro/results.tsv";
  const Case cases[] = {
      {"a recording",
       {"--record", "data/tessaro/results.tsv"},
       "",
       "tessaro: --record 'data/tessaro/results.tsv' would write over the results file; nothing "
       "written"},
      {"a recording through a link",
       {"--record", "link.tsv"},
       "",
       "tessaro: --record 'link.tsv' would write over the results file; nothing written"},
      {"a solution",
       {"--solve", "normal", "--solution", spelt},
       "",
       "tessaro: --solution '" + spelt + "' would write over the results file; nothing written"},
      {"a shot",
       {"--headless", "--script", "input.script"},
       "settle\nshot " + spelt + "\n",
       "script line 2: shot '" + host::Quoted(spelt) + "' would write over the results file"},
      {"a text dump",
       {"--headless", "--script", "input.script"},
       "settle\nkey 1\ntext data/tessaro/results.tsv\n",
       "script line 3: text 'data/tessaro/results.tsv' would write over the results file"},
      {"a GIF",
       {"--headless", "--script", "input.script", "--gif", spelt},
       "settle\n",
       "tessaro: --gif '" + spelt + "' would write over the results file; nothing written"},
  };
  const std::string history =
      "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\n"
      "2026-12-01\t12:00:00.00\tnormal\tquit\t1\t5\t0\t-\n";
  for (const Case& c : cases) {
    for (const bool begun : {true, false}) {
      if (!begun && c.arguments[1] == "link.tsv") continue;
      SCOPED_TRACE(std::string(c.name) + (begun ? "" : ", the file not yet begun"));
      const fs::path dir = ScratchDirectory("kept_results");
      const fs::path results = dir / "data" / "tessaro" / "results.tsv";
      fs::create_directories(results.parent_path());
      if (begun) {
        WriteFile(results, history);
        fs::create_symlink(results, dir / "link.tsv");
      }
      if (!c.script.empty()) WriteFile(dir / "input.script", c.script);
      Launch launch(dir);
      launch.arguments = c.arguments;
      // No window: a recording would go on without one.
      launch.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
      launch.extraEnvironment = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                 "HOME=" + (dir / "home").string()};
      const Ended ended = RunToEnd(launch);
      EXPECT_EQ(ended.status, 2);
      EXPECT_EQ(ended.err, c.message + "\n");
      EXPECT_EQ(ended.out, "");
      if (begun) {
        EXPECT_EQ(ReadFile(results), history);
      } else {
        EXPECT_FALSE(fs::exists(results));
      }
      EXPECT_EQ(TemporaryFiles(results.parent_path()), std::vector<std::string>{});
    }
  }
}

// A script from a pipe on standard input is held in memory, not in a
// temporary file: the run needs no room on any disk to read it.
TEST(Faults, ScriptFromAPipeNeedsNoDisk) {
  const fs::path dir = ScratchDirectory("pipe_without_disk");
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  Launch launch(dir);
  launch.arguments = {"--headless", "--script", "-"};
  launch.standardInput = ends[0];
  launch.standardOutput = "/dev/null";
  launch.fileSizeLimit_bytes = 0;
  launch.extraEnvironment = {"TMPDIR=/nonexistent"};
  const pid_t pid = Start(launch);
  close(ends[0]);
  const std::string script = "settle\nkey 1\nsettle\nkey Escape\nsettle\nkey a\n";
  EXPECT_EQ(write(ends[1], script.data(), script.size()), ssize_t(script.size()));
  close(ends[1]);
  const Ended ended = Finish(pid, dir);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.err, "");
}

}  // namespace
