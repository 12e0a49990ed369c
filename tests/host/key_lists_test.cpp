// Every row of the key table is told where the program and its documents
// list the keys: --help and the man page, both written from the table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "player/player_keys.h"
#include "test_support.h"

namespace {

// The man page's text without its roff: fonts, typographic quotes and minus
// signs as plain text, a sentence a line joined again.
std::string Unroffed(const std::string& page) {
  std::string text;
  for (size_t at = 0; at < page.size();) {
    if (page.compare(at, 3, "\\fB") == 0 || page.compare(at, 3, "\\fR") == 0) {
      at += 3;
    } else if (page.compare(at, 4, "\\(lq") == 0 || page.compare(at, 4, "\\(rq") == 0) {
      text += '"';
      at += 4;
    } else if (page.compare(at, 2, "\\-") == 0) {
      text += '-';
      at += 2;
    } else {
      text += page[at] == '\n' ? ' ' : page[at];
      ++at;
    }
  }
  return text;
}

// The words of a text, one space between each two.
std::string Words(const std::string& text) {
  std::istringstream words(text);
  std::string out;
  for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(KeyLists, HelpListsEveryRowOfTheTable) {
  const auto dir = testing_support::ScratchDirectory("key_lists_help");
  const testing_support::RunResult run = testing_support::RunTessaro(dir, "--help", "");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const player::KeyHelp& key : player::KeysHelp()) {
    SCOPED_TRACE(std::string(key.keys));
    bool listed = false;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      const std::string keys = "  " + std::string(key.keys) + " ";
      if (line.starts_with(keys) && line.ends_with(key.what)) listed = true;
    }
    EXPECT_TRUE(listed) << "not in --help:\n" << run.out;
  }
}

#ifdef TESSARO_MAN_PAGE
TEST(KeyLists, ManPageTellsEveryRowOfTheTable) {
  const std::string page = testing_support::ReadFile(TESSARO_MAN_PAGE);
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.find("@TESSARO_"), std::string::npos);
  const std::string text = Words(Unroffed(page));
  for (const player::KeyHelp& key : player::KeysHelp()) {
    SCOPED_TRACE(std::string(key.names));
    EXPECT_NE(page.find(".TP\n.B \"" + std::string(key.names) + "\"\n"), std::string::npos);
    // Backquotes mark code, which roff sets in bold.
    std::string about(key.about);
    std::erase(about, '`');
    EXPECT_NE(text.find(Words(about)), std::string::npos)
        << "the man page does not tell: " << about;
  }
}
#endif

}  // namespace
