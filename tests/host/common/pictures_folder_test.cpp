// Where the window saves its pictures: a free name from the date and time,
// the folder the strip names, the pictures folder the settings give or
// ~/Pictures, and a folder that cannot be made said, not crashed on.
#include "host/common/pictures_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolder, NamesAreTheDateAndTimeAndNeverAFileThere) {
  // FreePictureName looks in a real folder, so the test works in a scratch folder whose only files
  // are the ones it makes itself.
  const fs::path dir = testing_support::ScratchDirectory("pictures_names");
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 25;
  when.tm_hour = 0;
  when.tm_min = 35;
  when.tm_sec = 7;
  EXPECT_EQ(FreePictureName(dir, when, "png"), dir / "tessaro-2026-12-25-003507.png");
  // The temporary stream closes at the end of the statement, so the file is there before the next
  // call looks for a free name.
  std::ofstream(dir / "tessaro-2026-12-25-003507.png") << "x";
  EXPECT_EQ(FreePictureName(dir, when, "png"), dir / "tessaro-2026-12-25-003507-2.png");
  // A dangling link takes its name too.
  fs::create_symlink(dir / "nowhere", dir / "tessaro-2026-12-25-003507-2.png");
  // The link's target does not exist, so a check that followed links would call this name free.
  // The numbering has to step over it, from 2 to 3.
  EXPECT_EQ(FreePictureName(dir, when, "png"), dir / "tessaro-2026-12-25-003507-3.png");
  // The extension belongs to the name: the PNGs of the same second do not push the GIF on to a
  // number.
  EXPECT_EQ(FreePictureName(dir, when, "gif"), dir / "tessaro-2026-12-25-003507.gif");
}

TEST(PicturesFolder, TheStripNamesTheFolderShortly) {
  EXPECT_EQ(ShownFolder("/home/ann/Pictures/Tessaro", "/home/ann"), "~/Pictures/Tessaro");
  // A slash at the end of the home folder must not change the result or swallow the separator
  // after the tilde.
  EXPECT_EQ(ShownFolder("/home/ann/Pictures/Tessaro", "/home/ann/"), "~/Pictures/Tessaro");
  EXPECT_EQ(ShownFolder("/srv/shots/Tessaro", "/home/ann"), "/srv/shots/Tessaro");
  // Even with the tilde this path is too long for the strip, so only its last two folders are
  // kept, behind dots.
  EXPECT_EQ(ShownFolder("/home/ann/a/very/deep/folder/of/pictures/Tessaro", "/home/ann"),
            ".../pictures/Tessaro");
  EXPECT_EQ(ShownFolder("/srv/Tessaro", nullptr), "/srv/Tessaro");
}

TEST(PicturesFolder, TheStripSaysWhereEachKindWentOrThatItDidNot) {
  struct Case {
    PictureKind kind;
    SavedPicture saved;
    const char* note;
  };
  const Case cases[] = {
      {PictureKind::kPng,
       {"/home/ann/Pictures/Tessaro/tessaro-1.png", ""},
       "PNG saved in ~/Pictures/Tessaro"},
      {PictureKind::kGif,
       {"/home/ann/Pictures/Tessaro/tessaro-1.gif", ""},
       "GIF saved in ~/Pictures/Tessaro"},
      {PictureKind::kPng, {std::nullopt, "read-only"}, "The picture could not be saved"},
      {PictureKind::kGif, {std::nullopt, "no picture"}, "The GIF could not be saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The reason in a failed save, such as "read-only", does not reach the note; the kind alone
    // chooses between the two failure texts.
    EXPECT_EQ(SavedNote(c.kind, c.saved, "/home/ann"), c.note);
  }
}

// The settings' pictures folder, else ~/Pictures (also when the command
// answers the home folder, as it does when none is set); a folder that
// cannot be made is said, and nothing is written.
TEST(PicturesFolder, SavesWhereTheSettingsSayOrInPictures) {
  const fs::path dir = testing_support::ScratchDirectory("pictures_save");
  const fs::path home = dir / "home";
  fs::create_directories(home);
  fs::create_directories(dir / "config");
  const char* keptConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because setenv may invalidate what getenv returned. Afterwards the
  // pointer serves only to tell an unset variable from an empty one.
  const std::string saved = keptConfig != nullptr ? keptConfig : "";
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  // The environment is changed as well as the argument, since a command run as a child process
  // sees only the environment.
  setenv("HOME", home.c_str(), 1);

  pc::Frame frame;
  frame.width = 2;
  frame.height = 1;
  frame.pixels = {0xFF0000, 0x0000FF};
  // No user-dirs.dirs exists yet and home is empty, so this save has to fall back to Pictures and
  // make both folders on the way.
  const SavedPicture inPictures = SavePicturePng(home.c_str(), frame);
  ASSERT_TRUE(inPictures.path.has_value()) << inPictures.why;
  EXPECT_EQ(inPictures.path->parent_path(), home / "Pictures" / "Tessaro");
  EXPECT_GT(fs::file_size(*inPictures.path), 0u);

  // The lookup of the settings' folder can be tested only where xdg-user-dir is installed;
  // elsewhere this block is skipped and the rest still runs.
  const bool command = std::system("command -v xdg-user-dir >/dev/null 2>&1") == 0;
  if (command) {
    std::ofstream(dir / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (dir / "shots").string() << "\"\n";
    const SavedPicture set = SavePictureBytes(home.c_str(), "GIF89a", "gif");
    ASSERT_TRUE(set.path.has_value()) << set.why;
    EXPECT_EQ(set.path->parent_path(), dir / "shots" / "Tessaro");

    // A plain file stands where the parent folder should be, so making Tessaro beneath it fails
    // whatever the user's permissions are.
    std::ofstream(dir / "blocked") << "a file";
    std::ofstream(dir / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (dir / "blocked").string() << "\"\n";
    const SavedPicture refused = SavePicturePng(home.c_str(), frame);
    EXPECT_FALSE(refused.path.has_value());
    EXPECT_NE(refused.why.find("cannot make '" + (dir / "blocked" / "Tessaro").string() + "'"),
              std::string::npos)
        << refused.why;
  }
  // No home folder: never made.
  fs::remove(dir / "config" / "user-dirs.dirs");
  // With the settings file gone, the blocked folder no longer decides the outcome; the missing
  // home folder does.
  setenv("HOME", (dir / "gone").c_str(), 1);
  const SavedPicture homeless = SavePicturePng((dir / "gone").c_str(), frame);
  EXPECT_FALSE(homeless.path.has_value());
  EXPECT_FALSE(fs::exists(dir / "gone"));

  // A variable that was unset is removed again rather than left empty, so that later tests in this
  // process find what they would have found before.
  if (keptConfig != nullptr) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace host
