/*
 * Works out from the XDG variables and HOME where the results file and the kept game go, and tells
 * whether an output path would land on one of them. UserFilePlace picks the folder, the OfUser
 * overloads gather the places into a list, and WrittenOver holds an output against that list
 * through SameFile. The disk is only asked about paths here: nothing is created or opened.
 */
#include "host/common/kept_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "host/common/kept_game_file.h"

namespace host {

namespace fs = std::filesystem;

std::optional<KeptPlace> UserFilePlace(const char* xdgHome, const char* home,
                                       const fs::path& inHome, const fs::path& name) {
  // With xdgHome "/x" and name "results.tsv" the file is /x/tessaro/results.tsv. An empty variable
  // counts as unset, like a relative one.
  if (xdgHome != nullptr && *xdgHome != '\0' && fs::path(xdgHome).is_absolute()) {
    return KeptPlace{fs::path(xdgHome) / "tessaro" / name, {}};
  }
  if (home != nullptr && *home != '\0') {
    return KeptPlace{fs::path(home) / inHome / "tessaro" / name, fs::path(home)};
  }
  return std::nullopt;
}

std::optional<ResultsPlace> DefaultResultsPlace(const char* xdgDataHome, const char* home) {
  return UserFilePlace(xdgDataHome, home, fs::path(".local") / "share", "results.tsv");
}

std::optional<fs::path> DefaultResultsPath(const char* xdgDataHome, const char* home) {
  const auto place = DefaultResultsPlace(xdgDataHome, home);
  if (!place) return std::nullopt;
  return place->file;
}

KeptFiles KeptFiles::OfUser(const char* xdgDataHome, const char* home) {
  // With no state variable, the kept game's place can come from `home` alone.
  return OfUser(xdgDataHome, nullptr, home);
}

KeptFiles KeptFiles::OfUser(const char* xdgDataHome, const char* xdgStateHome, const char* home) {
  KeptFiles kept;
  if (const auto results = DefaultResultsPath(xdgDataHome, home)) {
    kept.Add(*results, "the results file");
  }
  if (const auto game = DefaultKeptGamePlace(xdgStateHome, home)) {
    kept.Add(game->file, "the game kept to continue");
  }
  return kept;
}

KeptFiles KeptFiles::OfUser() {
  return OfUser(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void KeptFiles::Add(const fs::path& path, std::string what) {
  files_.push_back({path, std::move(what)});
}

std::optional<std::string> KeptFiles::WrittenOver(const std::string& output) const {
  // The first match in the order of adding gives the name told.
  for (const Kept& kept : files_) {
    if (SameFile(output, kept.path)) return kept.what;
  }
  return std::nullopt;
}

namespace {

// The path from the root, its folders' links followed as far as they exist.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // A path that cannot be made absolute is still tidied by its text, so the comparison gets an
  // answer instead of an exception.
  if (error) return path.lexically_normal();
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {};
  struct stat second {};
  const bool firstThere = stat(a.c_str(), &first) == 0;
  const bool secondThere = stat(b.c_str(), &second) == 0;
  if (firstThere && secondThere)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  // A path that leads to a file and one that does not cannot name the same file.
  if (firstThere != secondThere) return false;
  // Neither leads to a file yet: "out/../a.txt" and "a.txt" come out equal here when there is no
  // folder "out".
  return Resolved(a) == Resolved(b);
}

}  // namespace host
