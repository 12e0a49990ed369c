/*
 * Checks which output paths KeptFiles refuses because writing there would destroy a file the
 * program keeps for the user. WrittenOver answers with a name for the kept file, or with nothing
 * when the path is free to use. The first test works on real folders and links in a scratch
 * directory; the others only pass environment values in as arguments and compare paths, so they
 * need no such folders on the machine.
 */
#include "host/common/kept_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/common/kept_game_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// A kept file is known by what it is, however the output's path is spelt,
// and before it exists by where it will be.
TEST(KeptFiles, KnowsAFileByWhatItIsNotHowItIsSpelt) {
  const fs::path dir = testing_support::ScratchDirectory("kept_files");
  const fs::path data = dir / "data";
  const fs::path results = data / "tessaro" / "results.tsv";
  fs::create_directories(data / "tessaro");
  fs::create_directories(dir / "elsewhere");
  fs::create_symlink(data, dir / "linked-data");
  // Made once, before the results file exists, and asked again after it does, so both passes test
  // the same object.
  const host::KeptFiles kept = host::KeptFiles::OfUser(data.c_str(), "/nonexistent");

  struct Case {
    const char* name;
    std::string output;
    bool refused;
  };
  // Joining paths with / keeps the .. as written, so that case really reaches WrittenOver in its
  // roundabout spelling.
  const Case cases[] = {
      {"as it is spelt", results.string(), true},
      {"through ..", (data / "tessaro" / ".." / "tessaro" / "results.tsv").string(), true},
      {"through a linked folder", (dir / "linked-data" / "tessaro" / "results.tsv").string(), true},
      {"relative", "data/tessaro/results.tsv", true},
      {"a link to it", (dir / "link.tsv").string(), true},
      {"another file in its folder", (data / "tessaro" / "results.tsv.old").string(), false},
      {"a file of the same name elsewhere", (dir / "elsewhere" / "results.tsv").string(), false},
  };
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The relative case only names the results file when the working directory is the scratch
  // folder.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // Before the results file is begun, and after.
  for (const bool exists : {false, true}) {
    if (exists) {
      testing_support::WriteFile(results, "date\tclock\n");
      // Same name and same contents as the results file, yet it must stay allowed: neither is what
      // identifies a kept file.
      testing_support::WriteFile(dir / "elsewhere" / "results.tsv", "date\tclock\n");
      fs::create_symlink(results, dir / "link.tsv");
    }
    for (const Case& c : cases) {
      // The link is made only in the second pass; until then its path is just an unrelated new
      // file.
      if (!exists && std::string(c.name) == "a link to it") continue;
      SCOPED_TRACE(std::string(c.name) + (exists ? ", the file there" : ", no file yet"));
      const auto what = kept.WrittenOver(c.output);
      EXPECT_EQ(what.has_value(), c.refused);
      if (what) {
        EXPECT_EQ(*what, "the results file");
      }
    }
  }
  // The working directory belongs to the whole process, so later tests would otherwise run in the
  // scratch folder.
  ASSERT_EQ(chdir(cwd), 0);
}

TEST(KeptFiles, TheResultsFileIsWhereTheEnvironmentPutsIt) {
  EXPECT_TRUE(host::KeptFiles::OfUser(nullptr, "/home/p")
                  .WrittenOver("/home/p/.local/share/tessaro/results.tsv"));
  EXPECT_TRUE(host::KeptFiles::OfUser("/data", "/home/p").WrittenOver("/data/tessaro/results.tsv"));
  // A data folder that is set replaces the one under home, so the home path is no longer kept.
  EXPECT_FALSE(host::KeptFiles::OfUser("/data", "/home/p")
                   .WrittenOver("/home/p/.local/share/tessaro/results.tsv"));
  // With neither value there is no results file to protect, and even its bare name is allowed.
  EXPECT_FALSE(host::KeptFiles::OfUser(nullptr, nullptr).WrittenOver("results.tsv"));
}

// The game kept to continue: in XDG_STATE_HOME when it is an absolute path,
// else under the home folder, which is never made.
TEST(KeptFiles, TheGameKeptToContinueIsWhereTheEnvironmentPutsIt) {
  struct Case {
    const char* name;
    const char* state;
    const char* home;
    const char* file;  // none: no place
    const char* base;
  };
  const Case cases[] = {
      {"state home", "/state", "/home/p", "/state/tessaro/unfinished-game", ""},
      {"no state home", nullptr, "/home/p", "/home/p/.local/state/tessaro/unfinished-game",
       "/home/p"},
      {"an empty one", "", "/home/p", "/home/p/.local/state/tessaro/unfinished-game", "/home/p"},
      {"a relative one", "state", "/home/p", "/home/p/.local/state/tessaro/unfinished-game",
       "/home/p"},
      {"neither", nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = host::DefaultKeptGamePlace(c.state, c.home);
    ASSERT_EQ(place.has_value(), c.file != nullptr);
    // In the case with no place, c.file is null and must not reach the path comparison below.
    if (!place) continue;
    EXPECT_EQ(place->file, c.file);
    EXPECT_EQ(place->base, c.base);
    // Ties the two together: the path DefaultKeptGamePlace chooses must be the one KeptFiles
    // refuses for the same values.
    const auto what =
        host::KeptFiles::OfUser("/data", c.state, c.home).WrittenOver(place->file.string());
    ASSERT_TRUE(what.has_value());
    EXPECT_EQ(*what, "the game kept to continue");
  }
  // The two-variable form takes the state home as unset.
  EXPECT_TRUE(host::KeptFiles::OfUser("/data", "/home/p")
                  .WrittenOver("/home/p/.local/state/tessaro/unfinished-game"));
}

}  // namespace
