// Where the window keeps the game in play between runs
// (player/kept_game.h): $XDG_STATE_HOME/tessaro/unfinished-game, else
// ~/.local/state/tessaro/unfinished-game. It is written whole after every
// counted click (a temporary file, flushed to the disk, renamed over the
// last), so that a run ended any way at all (kill -9, a crash, the window
// closed) leaves the game as it was at its last click, and removed once the
// game's result is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/common/kept_files.h"

namespace host {

using KeptGamePlace = KeptPlace;

// None when neither variable gives a place.
std::optional<KeptGamePlace> DefaultKeptGamePlace(const char* xdgStateHome, const char* home);

// The version a kept game is written and read with: the program's own.
std::string KeptGameProgramVersion();

class KeptGameFile {
 public:
  explicit KeptGameFile(KeptGamePlace place) : place_(std::move(place)) {}

  const std::filesystem::path& Path() const { return place_.file; }
  // The text kept; none when there is no file. `error` says why one that
  // is there could not be read (and then none is returned too).
  std::optional<std::string> Read(std::string& error) const;
  // False, with the reason, when it could not be written whole.
  bool Write(const std::string& text, std::string& error) const;
  void Remove() const;

 private:
  KeptGamePlace place_;
};

}  // namespace host
