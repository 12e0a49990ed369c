// The golden files: every script of tests/data/golden run headless gives
// exactly the screenshots, text dumps, standard output and exit status kept
// next to it. Regenerate them with tools/regen-golden.sh after a change that
// is meant to change what the program shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

const fs::path kGolden = fs::path(TESSARO_TEST_DATA) / "golden";

// Directory order is unspecified, so the names are sorted to keep the tests in the same order
// everywhere. A name is the file's stem: win_normal.script gives win_normal.
std::vector<std::string> GoldenScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Takes the rest of the first line that starts with the eight characters "# args: ". A script
// without such a line gives an empty string and runs with --headless alone.
std::string ArgsOf(const std::string& script) {
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("# args: ")) return line.substr(8);
  }
  return {};
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ScriptGivesItsGoldenFiles) {
  const std::string name = GetParam();
  const std::string script = ReadFile(kGolden / (name + ".script"));
  const fs::path dir = testing_support::ScratchDirectory("golden_" + name);
  const auto result = testing_support::RunTessaro(dir, "--headless " + ArgsOf(script), script);
  // The kept status is a line of text, so status 0 must be stored as "0" and a newline.
  EXPECT_EQ(std::to_string(result.status) + "\n", ReadFile(kGolden / (name + ".status")));
  EXPECT_EQ(result.out, ReadFile(kGolden / (name + ".stdout")));
  EXPECT_EQ(result.err, "");

  int compared = 0;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    const fs::path& golden = entry.path();
    // The script, status and stdout files share this stem too, but fall through both extension
    // checks below and are not counted.
    if (golden.stem() != name) continue;
    const std::string extension = golden.extension().string();
    const fs::path made = dir / golden.filename();
    if (extension == ".txt") {
      ASSERT_TRUE(fs::exists(made)) << made;
      EXPECT_EQ(ReadFile(made), ReadFile(golden)) << golden.filename();
      ++compared;
    } else if (extension == ".png") {
      testing_support::RgbPicture want, got;
      ASSERT_TRUE(testing_support::ReadPng(golden, want)) << golden;
      ASSERT_TRUE(testing_support::ReadPng(made, got)) << made;
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
      // Comparing inside EXPECT_TRUE keeps the pixels out of the failure message.
      EXPECT_TRUE(got.pixels == want.pixels) << golden.filename() << " differs";
      ++compared;
    }
  }
  // The loop goes by the kept files, so without this check a script with none would pass with no
  // picture or dump compared.
  EXPECT_GT(compared, 0) << "no screenshot or text dump kept for " << name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Golden, testing::ValuesIn(GoldenScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // The stem becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores, so script files must be named
                           // accordingly.
                           return info.param;
                         });

}  // namespace
