/*
 * Finds the folder for saved pictures, picks a dated name in it, writes the file and words the
 * outcome for display. Both kinds of picture go through Save, which takes the writing step as a
 * function and gets its folder from PicturesFolder; that runs xdg-user-dir as a child process and
 * falls back on HOME. A folder that cannot be found or made, or a HostIoError from the writing,
 * comes back as text in `why` with `path` left empty.
 */
#include "host/common/pictures_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>

#include "host/common/host_error.h"
#include "host/common/output_file.h"
#include "host/common/png_writer.h"

extern char** environ;

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSubfolder = "Tessaro";
// Counted in bytes, as std::string counts them, so a letter outside ASCII takes more than one.
constexpr size_t kMostShown = 30;
// Enough for any folder's name; more is not an answer.
constexpr size_t kMostAnswer_bytes = 4096;

// What `xdg-user-dir PICTURES` prints, without its line end; none when the
// command is not there, fails, or prints no absolute path.
std::optional<fs::path> AskXdgUserDir() {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the started command; the copy that dup2 puts on its
  // standard output does not inherit the flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char command[] = "xdg-user-dir";
  char what[] = "PICTURES";
  char* argv[] = {command, what, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, command, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the reading: while this process holds a write end itself, read would never
  // report the end of the output.
  close(out[1]);
  std::string answer;
  if (spawned == 0) {
    char buffer[512];
    for (;;) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Reading goes on past the limit so that the command is not stuck on a full pipe; the
      // overlong answer is refused below.
      if (answer.size() < kMostAnswer_bytes) answer.append(buffer, static_cast<size_t>(n));
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // Waits again when a signal interrupts it, since the exit status is needed and the child must be
  // reaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  if (answer.empty() || answer.size() >= kMostAnswer_bytes || answer.front() != '/' ||
      answer.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  return fs::path(answer);
}

SavedPicture Save(const char* home, const std::string& extension,
                  const std::function<void(const std::string&)>& write) {
  SavedPicture saved;
  const auto pictures = PicturesFolder(home, saved.why);
  if (!pictures) return saved;
  std::error_code error;
  // create_directories makes missing parents too, so without this check a HOME that does not exist
  // would be created along with the pictures folder.
  if (home != nullptr && pictures->string().starts_with(std::string(home) + "/") &&
      !fs::is_directory(home, error)) {
    saved.why = "the home folder '" + std::string(home) + "' is not there";
    return saved;
  }
  const fs::path folder = *pictures / kSubfolder;
  fs::create_directories(folder, error);
  if (error) {
    saved.why = "cannot make '" + folder.string() + "': " + error.message();
    return saved;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const fs::path path = FreePictureName(folder, local, extension);
  try {
    // Other exceptions than HostIoError pass through to the caller.
    write(path.string());
  } catch (const HostIoError& failure) {
    saved.why = failure.what();
    return saved;
  }
  saved.path = path;
  return saved;
}

}  // namespace

std::optional<fs::path> PicturesFolder(const char* home, std::string& why) {
  // The command answers with the home folder itself when no pictures folder
  // is set: that is no answer.
  if (auto answer = AskXdgUserDir()) {
    std::error_code error;
    // Compares the paths as text first; fs::equivalent below also catches a home reached through a
    // symbolic link. It gives false on an error, so a pictures folder that does not exist yet is
    // still accepted.
    const bool isHome = home != nullptr && home[0] == '/' &&
                        answer->lexically_normal() == fs::path(home).lexically_normal();
    if (!isHome && !(home != nullptr && fs::equivalent(*answer, home, error))) return answer;
  }
  if (home == nullptr || home[0] != '/') {
    why = "HOME is not set to a folder, and xdg-user-dir names no pictures folder";
    return std::nullopt;
  }
  return fs::path(home) / "Pictures";
}

fs::path FreePictureName(const fs::path& folder, std::tm local, const std::string& extension) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  const std::string base = std::string("tessaro-") + stamp;
  for (int n = 1;; ++n) {
    std::string name = base;
    if (n > 1) name.append(1, '-').append(std::to_string(n));
    name.append(1, '.').append(extension);
    std::error_code error;
    const fs::path path = folder / name;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (!fs::exists(fs::symlink_status(path, error)) || n >= 1000) return path;
  }
}

SavedPicture SavePicturePng(const char* home, const pc::Frame& frame) {
  return Save(home, "png", [&frame](const std::string& path) { WritePng(path, frame); });
}

SavedPicture SavePictureBytes(const char* home, const std::string& bytes,
                              const std::string& extension) {
  return Save(home, extension, [&bytes](const std::string& path) {
    OutputFile file(path);
    file.Write(bytes);
    file.Close();
  });
}

namespace {

// The path with the part that is the home folder written "~". (Built anew:
// g++ 12 at -O3 takes "~" + a temporary, or an assignment over the path, for
// an overlapping copy, -Wrestrict.)
std::string UnderHome(const std::string& path, const char* home) {
  if (home == nullptr || home[0] != '/') return path;
  std::string prefix = fs::path(home).lexically_normal().string();
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // The added slash makes the match end at a whole name: home /home/u does not match
  // /home/u2/Pictures. A home of / is never shortened.
  if (prefix == "/" || !path.starts_with(prefix + "/")) return path;
  // Copies from the slash after the home folder on: /home/u/Pictures becomes ~/Pictures.
  return std::string(1, '~').append(path, prefix.size());
}

}  // namespace

// Tries ever shorter forms: /mnt/media/shared/Pictures/Tessaro has 34 bytes, over the limit, and
// becomes .../Pictures/Tessaro. The last form, with one name, is returned whatever its length.
std::string ShownFolder(const fs::path& folder, const char* home) {
  std::string shown = UnderHome(folder.string(), home);
  if (shown.size() <= kMostShown) return shown;
  const std::string last = folder.filename().string();
  const std::string parent = folder.parent_path().filename().string();
  shown = ".../" + parent + "/" + last;
  if (shown.size() <= kMostShown) return shown;
  return ".../" + last;
}

std::string SavedNote(PictureKind kind, const SavedPicture& saved, const char* home) {
  const bool png = kind == PictureKind::kPng;
  if (!saved.path) return png ? "The picture could not be saved" : "The GIF could not be saved";
  return (png ? "PNG saved in " : "GIF saved in ") + ShownFolder(saved.path->parent_path(), home);
}

}  // namespace host
