// The results file: whole lines kept, a file this program did not write set
// aside with a note, and a place that cannot be written warned of once.
#include "host/sdl/results_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// The process id keeps runs at the same time apart, and clearing the folder first removes what an
// earlier run or loop pass left behind.
fs::path Scratch(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("tessaro-results-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps the bytes as they are for the comparisons. A missing file reads as an empty
// string, so absence has to be checked with exists.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text is written out before
  // the caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

// Hints stay at the record's default. Clock 4320000 is 12:00:00.00, and 40 clicks give 400 flips.
player::ResultRecord Win(int clicks) {
  player::ResultRecord r;
  r.date = "2026-12-24";
  r.clock_cs = 4320000;
  r.gameMode = 1;
  r.outcome = player::Outcome::kWin;
  r.clicks = clicks;
  r.flips = 10 * clicks;
  r.par = 30;
  return r;
}

// Counts newlines, so a note is seen only if it ends its line; text without a newline counts as 0.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ResultsPath, TakesXdgDataHomeOnlyWhenAbsolute) {
  // Both values are passed in, so the test need not touch the process's environment. An empty
  // first one counts as unset, and with neither there is no path at all.
  EXPECT_EQ(DefaultResultsPath("/data", "/home/p"), fs::path("/data/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath(nullptr, "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath("", "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  // A relative XDG_DATA_HOME is to be ignored.
  EXPECT_EQ(DefaultResultsPath("data", "/home/p"),
            fs::path("/home/p/.local/share/tessaro/results.tsv"));
  EXPECT_EQ(DefaultResultsPath(nullptr, nullptr), std::nullopt);
}

TEST(ResultsFile, NewFileGetsTheHeaderThenOneWholeLineAGame) {
  const fs::path dir = Scratch("new");
  // The tessaro folder does not exist yet, so writing the results has to make it too.
  const fs::path path = dir / "tessaro" / "results.tsv";
  std::ostringstream notes;
  {
    ResultsFile file(path, notes);
    EXPECT_TRUE(file.Records().empty());
    EXPECT_TRUE(file.Append(Win(40)));
    EXPECT_TRUE(file.Append(Win(35)));
    EXPECT_EQ(file.Records().size(), 2u);
  }
  const std::string text = Read(path);
  EXPECT_EQ(text, std::string(player::kResultHeader) + "\n" + player::FormatResult(Win(40)) + "\n" +
                      player::FormatResult(Win(35)) + "\n");
  // A later run reads them back.
  ResultsFile again(path, notes);
  EXPECT_EQ(again.Records(), (std::vector<player::ResultRecord>{Win(40), Win(35)}));
  EXPECT_EQ(notes.str(), "");
  fs::remove_all(dir);
}

TEST(ResultsFile, FileThisProgramDidNotWriteIsSetAsideWithANote) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string header = std::string(player::kResultHeader) + "\n";
  // One damaged line is enough to set the file aside, even with a good record before it. The cut
  // at 20 characters leaves the date, a tab and "12:00:00." with no newline. The binary text is
  // given its length because it starts with a zero byte, which would otherwise end it at once.
  const Case cases[] = {
      {"foreign", "name,score\nalice,3\n"},
      {"damaged line", header + player::FormatResult(Win(40)) + "\n" + "2026-12-24\tgarbage\n"},
      {"cut short", header + player::FormatResult(Win(40)).substr(0, 20)},
      {"binary", std::string("\0\x01\x02\xff", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Scratch("aside");
    const fs::path path = dir / "results.tsv";
    Write(path, c.text);
    std::ostringstream notes;
    ResultsFile file(path, notes);
    EXPECT_TRUE(file.Records().empty());
    EXPECT_EQ(Lines(notes.str()), 1) << notes.str();
    EXPECT_NE(notes.str().find("moved it to"), std::string::npos) << notes.str();
    // What was there is kept, byte for byte, beside the new file.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().string().starts_with("results.tsv.damaged-")) {
        ++aside;
        EXPECT_EQ(Read(entry.path()), c.text);
      }
    }
    EXPECT_EQ(aside, 1);
    // Moving the old file leaves nothing at the path until the first Append, which then writes the
    // header before its record.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(file.Append(Win(40)));
    EXPECT_EQ(Read(path), header + player::FormatResult(Win(40)) + "\n");
    fs::remove_all(dir);
  }
}

TEST(ResultsFile, PlaceThatCannotBeWrittenWarnsOnceAndKeepsNothing) {
  const fs::path dir = Scratch("blocked");
  // A file where the folder should be: no one, not even root, can make the
  // folder.
  Write(dir / "tessaro", "in the way");
  std::ostringstream notes;
  ResultsFile file(dir / "tessaro" / "results.tsv", notes);
  EXPECT_FALSE(file.Append(Win(40)));
  EXPECT_FALSE(file.Append(Win(41)));
  EXPECT_EQ(Lines(notes.str()), 1) << notes.str();
  EXPECT_NE(notes.str().find("plays on"), std::string::npos);
  EXPECT_EQ(Read(dir / "tessaro"), "in the way");
  fs::remove_all(dir);
}

TEST(ResultsFile, SomethingOtherThanAFileIsLeftAloneWithOneWarning) {
  // On Linux, reading this device gives zero bytes without end and writing to it fails for lack of
  // space, so reading it to the end would hang the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const fs::path dir = Scratch("device");
  // A device where the file should be is neither read, moved nor written.
  fs::create_symlink("/dev/full", dir / "results.tsv");
  std::ostringstream notes;
  ResultsFile file(dir / "results.tsv", notes);
  EXPECT_FALSE(file.Append(Win(40)));
  EXPECT_FALSE(file.Append(Win(41)));
  EXPECT_EQ(Lines(notes.str()), 1) << notes.str();
  // Removes the link itself and not the device it points to.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
