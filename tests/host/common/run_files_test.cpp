// The game kept from the last run, as the window finds it: offered, or
// refused with a note for the strip (and removed when it is not ours), or
// none at all.
#include "host/common/run_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(RunFiles, TheKeptGameIsOfferedOrRefusedWithANote) {
  player::KeptGame kept;
  kept.programVersion = KeptGameProgramVersion();
  kept.clock_cs = 3723040;
  const std::string good = player::FormatKeptGame(kept);
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no file; "/": a folder there
    bool offered;
    const char* note;
    bool fileLeft;
  };
  const Case cases[] = {
      {"none kept", std::nullopt, false, "", false},
      {"a game kept", good, true, "", true},
      {"a damaged one", good.substr(0, good.size() / 2), false, "Not continued: it is damaged",
       false},
      {"one that cannot be read", std::string("/"), false, "Not continued: it cannot be read",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path state = testing_support::ScratchDirectory("run_files");
    const fs::path path = state / "tessaro" / "unfinished-game";
    if (c.text) {
      fs::create_directories(path.parent_path());
      if (*c.text == "/") {
        fs::create_directory(path);
      } else {
        std::ofstream(path) << *c.text;
      }
    }
    std::ostringstream errors;
    const OpenedKeptGame opened = OpenKeptGame(state.c_str(), "/nonexistent", errors);
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(opened.file->Path(), path);
    EXPECT_EQ(opened.offer.has_value(), c.offered);
    if (opened.offer) {
      EXPECT_EQ(opened.offer->clock_cs, kept.clock_cs);
    }
    EXPECT_EQ(opened.note, c.note);
    EXPECT_EQ(errors.str().empty(), std::string(c.note).empty()) << errors.str();
    EXPECT_EQ(fs::exists(path), c.fileLeft);
  }
  EXPECT_FALSE(OpenKeptGame(nullptr, nullptr, std::cerr).file);
}

}  // namespace
}  // namespace host
