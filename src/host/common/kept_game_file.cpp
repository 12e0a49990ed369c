/*
 * Reads, writes and removes the single file that holds a game in play, at the place UserFilePlace
 * gives. Read and Write hand their failures back as text in `error`, while Remove reports nothing.
 */
#include "host/common/kept_game_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "host/common/host_error.h"
#include "host/common/output_file.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A kept game bigger than this is no game of ours.
constexpr std::uintmax_t kLargestKeptGame_bytes = 256u * 1024u * 1024u;

}  // namespace

std::optional<KeptGamePlace> DefaultKeptGamePlace(const char* xdgStateHome, const char* home) {
  return UserFilePlace(xdgStateHome, home, fs::path(".local") / "state", "unfinished-game");
}

std::string KeptGameProgramVersion() { return TESSARO_VERSION; }

std::optional<std::string> KeptGameFile::Read(std::string& error) const {
  // A message left from an earlier call must not pass for a failure of this read.
  error.clear();
  std::error_code code;
  if (!fs::exists(place_.file, code)) return std::nullopt;
  const auto size = fs::file_size(place_.file, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  // Checked before the text is loaded, so that a huge file never fills memory; exactly 268435456
  // bytes still passes.
  if (size > kLargestKeptGame_bytes) {
    error = "the kept game is too large";
    return std::nullopt;
  }
  std::ifstream in(place_.file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    error = "the kept game could not be read";
    return std::nullopt;
  }
  return text.str();
}

bool KeptGameFile::Write(const std::string& text, std::string& error) const {
  std::error_code code;
  // This test comes before create_directories, which would otherwise make a missing home folder
  // along with those below it.
  if (!place_.base.empty() && !fs::is_directory(place_.base, code)) {
    error = "the folder " + place_.base.string() + " is not there";
    return false;
  }
  fs::create_directories(place_.file.parent_path(), code);
  if (code) {
    error = "cannot make " + place_.file.parent_path().string() + ": " + code.message();
    return false;
  }
  try {
    OutputFile file(place_.file.string());
    file.Write(text);
    // Closed inside the try, so that a HostIoError thrown this late also becomes a false return.
    file.Close();
  } catch (const HostIoError& failure) {
    error = failure.what();
    return false;
  }
  return true;
}

void KeptGameFile::Remove() const {
  // With an error code given, a failed removal does not throw, and a file already gone is no
  // error.
  std::error_code code;
  fs::remove(place_.file, code);
}

}  // namespace host
