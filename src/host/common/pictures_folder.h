// Where the window saves pictures of the game: Tessaro/ in the user's
// pictures folder, the one `xdg-user-dir PICTURES` names when that command
// is there and answers with a folder other than the home folder (its answer
// when none is set), else ~/Pictures. Each picture gets a
// name of its own from the local date and time, and is written whole (a
// temporary file that takes the name once it is all on the disk).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "pc/machine.h"

namespace host {

// The folder Tessaro/ is in; none, with `why`, when neither the command nor
// HOME names one. `home` is HOME.
std::optional<std::filesystem::path> PicturesFolder(const char* home, std::string& why);

// "tessaro-2026-12-25-003512.png", with "-2", "-3" ... when a file of that
// name is there already.
std::filesystem::path FreePictureName(const std::filesystem::path& folder, std::tm local,
                                      const std::string& extension);

// A picture saved, or why not.
struct SavedPicture {
  std::optional<std::filesystem::path> path;
  std::string why;
};

// Saves the bytes (or the frame as a PNG) under Tessaro/ in the pictures
// folder, making Tessaro/ (and the pictures folder) when they are not
// there, never the home folder.
SavedPicture SavePicturePng(const char* home, const pc::Frame& frame);
SavedPicture SavePictureBytes(const char* home, const std::string& bytes,
                              const std::string& extension);

// The folder as the strip names it: "~/Pictures/Tessaro", shortened to its
// last two names when it is long.
std::string ShownFolder(const std::filesystem::path& folder, const char* home);

// What the strip says of a picture saved (or not) with F12 or Shift+F12:
// "PNG saved in ~/Pictures/Tessaro", "The GIF could not be saved".
enum class PictureKind : uint8_t { kPng, kGif };
std::string SavedNote(PictureKind kind, const SavedPicture& saved, const char* home);

}  // namespace host
