#include "host/common/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

Outcome Tessaro(const std::string& arguments) {
  // ctest runs each test in its own process, side by side: one pair of files a test.
  // Other checkouts may run the same tests at the same time.
  const std::string stem = testing::TempDir() + "cli_" + std::to_string(getpid()) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string out = stem + "_out.txt";
  const std::string err = stem + "_err.txt";
  const std::string command =
      std::string(TESSARO_BINARY) + " " + arguments + " >" + out + " 2>" + err + " </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

TEST(CommandLine, HelpAndVersion) {
  const Outcome help = Tessaro("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  const Outcome version = Tessaro("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tessaro " TESSARO_VERSION "\n");
}

// Every option's argument is named for what it is, and the keys are there.
TEST(CommandLine, HelpNamesArgumentsAndKeys) {
  const std::string help = Tessaro("--help").out;
  for (const char* shown :
       {"--script FILE", "--clock HH:MM:SS.CC", "--scale N", "--record FILE", "\nKeys", "F1", "F2",
        "F3", "F5", "F6", "F11", "Alt+Enter", "Space", "Enter", "H "}) {
    EXPECT_NE(help.find(shown), std::string::npos) << "no '" << shown << "' in:\n" << help;
  }
  // CLI11's own names for an argument it knows nothing about.
  for (const char* vague : {" TEXT ", " INT ", " UINT ", ":INT", " FLOAT "}) {
    EXPECT_EQ(help.find(vague), std::string::npos) << "'" << vague << "' in:\n" << help;
  }
}

// Help and version on a full disk: the failure is said, not hidden.
TEST(CommandLine, HelpAndVersionToAFullDisk) {
  const std::string err = testing::TempDir() + "cli_full_err_" + std::to_string(getpid()) + ".txt";
  for (const char* option : {"--help", "--version"}) {
    const std::string command = std::string(TESSARO_BINARY) + " " + option + " >/dev/full 2>" + err;
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << option;
    EXPECT_EQ(Slurp(err), "tessaro: cannot write standard output: No space left on device\n")
        << option;
  }
}

TEST(CommandLine, UsageErrorsAreOneLineNamingTheOption) {
  const std::pair<const char*, const char*> cases[] = {
      {"--bogus", "--bogus"},
      {"--headless", "--headless"},
      {"--headless --script", "--script"},
      {"--headless --script x --clock 24:00:00.00", "--clock"},
      {"--headless --script x --clock 12:00:00", "--clock"},
      {"--headless --script x --clock 12:60:00.00", "--clock"},
      {"--scale 17", "--scale"},
      {"--scale two", "--scale"},
      {"--script x", "--script"},
      {"--headless --script x --record y", "--record: window only"},
      {"--headless --script x --scale 2", "--scale: window only"},
      {"--headless --script x --fullscreen", "--fullscreen: window only"},
      {"--headless --script x --square-pixels", "--square-pixels: window only"},
      {"--script --headless", "--script: lacks its FILE: '--headless' is an option"},
      {"--record --fullscreen", "--record: lacks its FILE"},
      {"--script ''", "--script: lacks its FILE"},
      {"--headless --script ''", "--script: lacks its FILE"},
      {"--record ''", "--record: lacks its FILE"},
      // A switch given a value is refused, not read as on or off.
      {"--headless --script x --no-mouse=0", "no-mouse"},
      {"--fullscreen=yes", "fullscreen"},
      {"--headless --script x --clock 7:05:09.10", "--clock"},
      {"--headless --script x --clock 007:05:09.1", "--clock"},
      // The arguments are quoted with their control bytes escaped.
      {"\"$(printf '\\055\\055bogus\\033[31m')\"", "--bogus\\x1B[31m"},
  };
  for (const auto& [arguments, named] : cases) {
    const Outcome run = Tessaro(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    EXPECT_NE(run.err.find(named), std::string::npos) << arguments << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << arguments << ": " << run.err;
  }
}

}  // namespace
