// The files the program reads or keeps from one run to the next, which no
// output it is asked to write (a recording, a solution, a shot or a text
// dump) may replace: the player's results, the game kept to continue, and
// the script a run plays.
//
// Every file the program keeps between runs is named here, in KeptFiles's
// list of the user's files, so that each host refuses the same outputs. A
// file is told from another by what it is, not by how its path is spelt:
// the same device and inode when it exists (through any link, `..` or
// relative path), else the same path with its folders' links resolved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Where a file the program keeps goes.
struct KeptPlace {
  std::filesystem::path file;
  // A folder that must be there already (the home folder): the program
  // makes the folders between it and the file, never it. Empty: none.
  std::filesystem::path base;
};
using ResultsPlace = KeptPlace;

// `name` in the program's folder of an XDG base directory: under
// `xdgHome` when it is an absolute path (a relative one is taken as unset,
// as other desktop programs take it; that folder may be made), else under
// `home`/`inHome`, the home folder never made; none when neither gives a
// place.
std::optional<KeptPlace> UserFilePlace(const char* xdgHome, const char* home,
                                       const std::filesystem::path& inHome,
                                       const std::filesystem::path& name);

// Where the results file goes; none when neither variable gives a place.
std::optional<ResultsPlace> DefaultResultsPlace(const char* xdgDataHome, const char* home);
std::optional<std::filesystem::path> DefaultResultsPath(const char* xdgDataHome, const char* home);

class KeptFiles {
 public:
  // The user's kept files, where XDG_DATA_HOME, XDG_STATE_HOME and HOME
  // put them.
  static KeptFiles OfUser(const char* xdgDataHome, const char* home);
  static KeptFiles OfUser(const char* xdgDataHome, const char* xdgStateHome, const char* home);
  // The same from this process's environment.
  static KeptFiles OfUser();

  // `what` names the file in a message: "the results file".
  void Add(const std::filesystem::path& path, std::string what);

  // What writing `output` would replace: the name of the kept file it is,
  // or none when it is none of them.
  std::optional<std::string> WrittenOver(const std::string& output) const;

 private:
  struct Kept {
    std::filesystem::path path;
    std::string what;
  };
  std::vector<Kept> files_;
};

// True when the two paths name one file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace host
