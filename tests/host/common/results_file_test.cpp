// The results file: whole lines kept by any number of programs at once, every
// good line of a damaged file kept, files of older and newer versions read,
// and a place that cannot be written warned of once.
#include "host/common/results_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "player/player_fixtures.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WonGame;
using testing_support::WriteFile;

std::string Line(const player::ResultRecord& r) { return player::FormatResult(r) + "\n"; }

// The line as versions 1 and 2 wrote it: the first eight columns.
std::string OldLine(const player::ResultRecord& r, const std::string& end = "\n") {
  const std::string line = player::FormatResult(r);
  size_t cut = 0;
  for (int tab = 0; tab < 8; ++tab) cut = line.find('\t', cut + 1);
  return line.substr(0, cut) + end;
}

// A win on the daily board of its date: 24 December 2026 deals at 09:07:20.58.
player::ResultRecord DailyWin() {
  player::ResultRecord r = WonGame(44);
  r.clock_cs = 3284058;
  return r;
}

player::ResultRecord Daily(player::ResultRecord r) {
  r.daily = true;
  return r;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The files set aside beside `path`, oldest name first.
std::vector<fs::path> Aside(const fs::path& path) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(path.filename().string() + ".damaged-")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(ResultsPath, TakesXdgDataHomeOnlyWhenAbsolute) {
  EXPECT_EQ(DefaultResultsPath("/data", "/home/p"), fs::path("/data/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath(nullptr, "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath("", "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  // A relative XDG_DATA_HOME is to be ignored.
  EXPECT_EQ(DefaultResultsPath("data", "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath(nullptr, nullptr), std::nullopt);
  // The home folder is never made; the data home may be.
  EXPECT_EQ(DefaultResultsPlace(nullptr, "/home/p")->base, fs::path("/home/p"));
  EXPECT_EQ(DefaultResultsPlace("/data", "/home/p")->base, fs::path());
}

TEST(ResultsFile, NewFileGetsTheHeaderThenOneWholeLineAGame) {
  const fs::path dir = ScratchDirectory("results_new");
  const fs::path path = dir / "tessaro" / "results.tsv";
  std::ostringstream notes;
  {
    ResultsFile file(path, notes);
    EXPECT_TRUE(file.ReadAll().empty());
    EXPECT_TRUE(file.Append(WonGame(40)));
    EXPECT_TRUE(file.Append(WonGame(35)));
  }
  EXPECT_EQ(ReadFile(path), player::ResultsHeader() + Line(WonGame(40)) + Line(WonGame(35)));
  // A later run reads them back.
  ResultsFile again(path, notes);
  EXPECT_EQ(again.ReadAll(), (std::vector<player::ResultRecord>{WonGame(40), WonGame(35)}));
  const BoardHistory board = again.ReadBoard(WonGame(40).clock_cs);
  EXPECT_EQ(board.Best(1), 35);
  EXPECT_EQ(board.Best(0), std::nullopt);
  EXPECT_EQ(again.ReadBoard(WonGame(40).clock_cs + 1).Best(1), std::nullopt);
  EXPECT_EQ(notes.str(), "");
  fs::remove_all(dir);
}

TEST(ResultsFile, WhatItWritesItReadsBack) {
  // Counts past 16 bits (a game of many hints) are results like any other:
  // the next run reads them, and every line before them.
  player::ResultRecord hinted = WonGame(41);
  hinted.hints = 32768;
  player::ResultRecord moreHints = WonGame(42);
  moreHints.hints = 2'000'000'000;
  player::ResultRecord quit = WonGame(-32768);
  quit.outcome = player::Outcome::kQuit;
  quit.par.reset();
  const std::vector<player::ResultRecord> records = {WonGame(40), hinted, moreHints, quit};
  const fs::path dir = ScratchDirectory("results_round");
  std::ostringstream notes;
  {
    ResultsFile file(dir / "results.tsv", notes);
    for (const auto& r : records) EXPECT_TRUE(file.Append(r));
  }
  ResultsFile again(dir / "results.tsv", notes);
  EXPECT_EQ(again.ReadAll(), records);
  EXPECT_TRUE(Aside(dir / "results.tsv").empty());
  EXPECT_EQ(notes.str(), "");
  fs::remove_all(dir);
}

TEST(ResultsFile, EveryVersionAndDamageKeepsItsGoodLines) {
  const std::string v1 = std::string(player::kResultHeaderV2) + "\n";
  const std::string v2 = "# tessaro results 2\n" + std::string(player::kResultHeaderV2) + "\n";
  const std::string v3 = player::ResultsHeader();
  const std::string v4 =
      "# tessaro results 4\n" + std::string(player::kResultHeader) + "\tstreak\n";
  const std::string a = Line(WonGame(40));
  const std::string b = Line(WonGame(35));
  const std::string c = Line(WonGame(50));
  // The same games as the lines of versions 1 and 2 wrote them.
  const std::string oldA = OldLine(WonGame(40));
  const std::string oldB = OldLine(WonGame(35));
  const std::string torn = player::FormatResult(WonGame(45)).substr(0, 20);
  struct Case {
    const char* name;
    std::string before;
    std::vector<player::ResultRecord> read;
    std::string after;  // after one more append of c ("" when none is kept)
    std::string aside;  // what goes aside ("" when nothing)
    int notes;
  };
  const Case cases[] = {
      {"current", v3 + a + b, {WonGame(40), WonGame(35)}, v3 + a + b + c, "", 0},
      {"empty", "", {}, v3 + c, "", 0},
      // Carried forward to this version, every line kept.
      {"version 1", v1 + oldA + oldB, {WonGame(40), WonGame(35)}, v3 + a + b + c, "", 0},
      {"version 2", v2 + oldA + oldB, {WonGame(40), WonGame(35)}, v3 + a + b + c, "", 0},
      // A daily game of version 2 is known by its clock, and marked.
      {"version 2, a daily game",
       v2 + OldLine(DailyWin()),
       {Daily(DailyWin())},
       v3 + Line(Daily(DailyWin())) + c,
       "",
       0},
      {"version 2, lines of version 3", v2 + a, {}, v3 + c, a, 1},
      {"older, CRLF",
       "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\r\n" + OldLine(WonGame(40), "\r\n"),
       {WonGame(40)},
       v3 + a + c,
       "",
       0},
      {"current, CRLF rows",
       v3 + player::FormatResult(WonGame(40)) + "\r\n" + b,
       {WonGame(40), WonGame(35)},
       v3 + player::FormatResult(WonGame(40)) + "\r\n" + b + c,
       "",
       0},
      // Read for what this program knows of it, and left as it is.
      {"newer", v4 + player::FormatResult(WonGame(40)) + "\t2\n", {WonGame(40)}, "", "", 1},
      {"newer, another form", "# tessaro results 4\nwhen\tclock\n1\t2\n", {}, "", "", 1},
      // A crash in the middle of an append: the torn line alone goes aside.
      {"torn last line", v3 + a + b + torn, {WonGame(40), WonGame(35)}, v3 + a + b + c, torn, 1},
      {"torn older file", v1 + oldA + torn, {WonGame(40)}, v3 + a + c, torn, 1},
      {"torn header", v3.substr(0, 10), {}, v3 + c, "", 0},
      {"a line not a result",
       v3 + a + "2026-12-24\tgarbage\n" + b,
       {WonGame(40), WonGame(35)},
       v3 + a + b + c,
       "2026-12-24\tgarbage\n",
       1},
      {"an endless line",
       v3 + a + std::string(100'000, 'x') + "\n" + b,
       {WonGame(40), WonGame(35)},
       v3 + a + b + c,
       std::string(100'000, 'x') + "\n",
       1},
      // Not a file of this program's: set aside whole, a new one begun.
      {"foreign", "name,score\nalice,3\n", {}, v3 + c, "name,score\nalice,3\n", 1},
      {"binary", std::string("\0\x01\x02\xff", 4), {}, v3 + c, std::string("\0\x01\x02\xff", 4), 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const fs::path dir = ScratchDirectory("results_versions");
    const fs::path path = dir / "results.tsv";
    WriteFile(path, test.before);
    std::ostringstream notes;
    ResultsFile file(path, notes);
    EXPECT_EQ(file.ReadAll(), test.read);
    // A second reading finds nothing more to mend.
    EXPECT_EQ(file.ReadAll(), test.read);
    EXPECT_EQ(file.Append(WonGame(50)), !test.after.empty());
    EXPECT_EQ(ReadFile(path), test.after.empty() ? test.before : test.after);
    const auto aside = Aside(path);
    EXPECT_EQ(aside.size(), test.aside.empty() ? 0u : 1u);
    if (!test.aside.empty() && aside.size() == 1) {
      EXPECT_EQ(ReadFile(aside[0]), test.aside);
    }
    EXPECT_EQ(Lines(notes.str()), test.notes) << notes.str();
    fs::remove_all(dir);
  }
}

// Runs `work` in `count` processes let go at the same moment; true when
// every one ended well.
bool InProcesses(int count, const std::function<bool(int)>& work) {
  int go[2];
  if (pipe(go) != 0) return false;
  std::vector<pid_t> children;
  for (int n = 0; n < count; ++n) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      char byte;
      while (read(go[0], &byte, 1) < 0) {
      }
      _exit(work(n) ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // all at once: each read ends
  bool fine = true;
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    fine = fine && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return fine;
}

TEST(ResultsFile, ManyProgramsAppendingAtOnceGiveOneHeaderAndEveryLineInOrder) {
  constexpr int kWriters = 24;
  constexpr int kReaders = 4;
  constexpr int kEach = 20;
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(trial);
    const fs::path dir = ScratchDirectory("results_many");
    const fs::path path = dir / "tessaro" / "results.tsv";
    const bool fine = InProcesses(kWriters + kReaders, [&](int n) {
      std::ostringstream notes;
      ResultsFile file(path, notes);
      for (int i = 0; i < kEach; ++i) {
        if (n >= kWriters) {
          file.ReadAll();
          continue;
        }
        // A writer's clicks say who wrote it and in what order.
        if (!file.Append(WonGame(1000 * (n + 1) + i))) return false;
      }
      return notes.str().empty();
    });
    EXPECT_TRUE(fine);
    const std::string text = ReadFile(path);
    ASSERT_TRUE(text.starts_with(player::ResultsHeader()));
    std::ostringstream notes;
    const auto records = ResultsFile(path, notes).ReadAll();
    EXPECT_EQ(notes.str(), "");
    EXPECT_EQ(Lines(text), 2 + kWriters * kEach);
    ASSERT_EQ(records.size(), static_cast<size_t>(kWriters * kEach));
    std::map<int, int> next;
    for (const auto& r : records) {
      const int writer = r.clicks / 1000;
      EXPECT_EQ(r.clicks % 1000, next[writer]++) << "writer " << writer;
    }
    EXPECT_TRUE(Aside(path).empty());
    fs::remove_all(dir);
  }
}

TEST(ResultsFile, AnAppendTheDiskCutsShortIsTakenBackWithoutCuttingAnotherLine) {
  const fs::path dir = ScratchDirectory("results_cut");
  const fs::path path = dir / "results.tsv";
  const std::string before = player::ResultsHeader() + Line(WonGame(40));
  WriteFile(path, before);
  // Another program holds the lock, in the middle of its own append.
  const int other = open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  // A limit on file sizes a few bytes past where the line will go: it goes
  // in only in part, as on a disk that fills.
  const pid_t child = fork();
  if (child == 0) {
    close(other);  // the lock is the other program's, not this one's
    const rlim_t size = before.size() + Line(WonGame(41)).size() + 5;
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    std::ostringstream notes;
    ResultsFile file(path, notes);
    _exit(!file.Append(WonGame(42)) && notes.str().find("plays on") != std::string::npos ? 0 : 1);
  }
  // Nothing goes in while the other program holds the lock.
  usleep(200'000);
  EXPECT_EQ(ReadFile(path), before);
  const std::string theirs = Line(WonGame(41));
  ASSERT_EQ(write(other, theirs.data(), theirs.size()), static_cast<ssize_t>(theirs.size()));
  close(other);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The cut line is taken back to the size under the lock: the other
  // program's line stays whole.
  EXPECT_EQ(ReadFile(path), before + theirs);
  fs::remove_all(dir);
}

TEST(ResultsFile, PlaceThatCannotBeWrittenWarnsOnceAndKeepsNothing) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
    fs::path file;  // under dir
    fs::path base;  // under dir; "" for none
  };
  const Case cases[] = {
      // A file where the folder should be: no one, not even root, can make
      // the folder.
      {"a file in the way", [](const fs::path& dir) { WriteFile(dir / "tessaro", "in the way"); },
       "tessaro/results.tsv", ""},
      // The file is not made where a link to nothing points.
      {"a link to nothing",
       [](const fs::path& dir) {
         fs::create_directories(dir / "tessaro");
         fs::create_symlink(dir / "kept.tsv", dir / "tessaro" / "results.tsv");
       },
       "tessaro/results.tsv", ""},
      // The home folder is not made.
      {"no home", [](const fs::path&) {}, "home/.local/share/tessaro/results.tsv", "home"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const fs::path dir = ScratchDirectory("results_blocked");
    test.make(dir);
    const auto before = [&] {
      std::vector<fs::path> all;
      for (const auto& entry : fs::recursive_directory_iterator(dir)) all.push_back(entry.path());
      std::sort(all.begin(), all.end());
      return all;
    };
    const auto was = before();
    std::ostringstream notes;
    ResultsFile file(dir / test.file, notes, test.base.empty() ? fs::path() : dir / test.base);
    EXPECT_TRUE(file.ReadAll().empty());
    EXPECT_FALSE(file.Append(WonGame(40)));
    EXPECT_FALSE(file.Append(WonGame(41)));
    EXPECT_EQ(Lines(notes.str()), 1) << notes.str();
    EXPECT_NE(notes.str().find("plays on"), std::string::npos);
    EXPECT_EQ(before(), was);
    fs::remove_all(dir);
  }
}

TEST(ResultsFile, SomethingOtherThanAFileIsLeftAloneWithOneWarning) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const fs::path dir = ScratchDirectory("results_device");
  // A device where the file should be is neither read, moved nor written.
  fs::create_symlink("/dev/full", dir / "results.tsv");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes);
  EXPECT_TRUE(file.ReadAll().empty());
  EXPECT_FALSE(file.Append(WonGame(40)));
  EXPECT_FALSE(file.Append(WonGame(41)));
  EXPECT_EQ(Lines(notes.str()), 1) << notes.str();
  fs::remove_all(dir);
}

TEST(ResultsFile, ALinkToTheFileIsFollowedAndKept) {
  const fs::path dir = ScratchDirectory("results_link");
  fs::create_directories(dir / "elsewhere");
  WriteFile(dir / "elsewhere" / "kept.tsv",
            std::string(player::kResultHeaderV2) + "\n" + OldLine(WonGame(40)));
  fs::create_symlink(dir / "elsewhere" / "kept.tsv", dir / "results.tsv");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes);
  // The older file is carried forward where it is, the link left in place.
  EXPECT_EQ(file.ReadAll(), std::vector<player::ResultRecord>{WonGame(40)});
  EXPECT_TRUE(file.Append(WonGame(41)));
  EXPECT_TRUE(fs::is_symlink(dir / "results.tsv"));
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "kept.tsv"),
            player::ResultsHeader() + Line(WonGame(40)) + Line(WonGame(41)));
  EXPECT_EQ(notes.str(), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
