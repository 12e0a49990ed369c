#include "host/common/stale_outputs.h"

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace host {

namespace {

constexpr std::string_view kStem = ".tessaro-";
// mkstemp's part of the name.
constexpr size_t kUniqueChars = 6;
constexpr size_t kTagChars = 8;
// A file that names no writer we can ask after is left this long unchanged
// before it counts as abandoned.
constexpr auto kUnclaimedAfter = std::chrono::hours(24);

// FNV-1a of the machine's name, as eight hexadecimal digits.
std::string MachineTag() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  uint32_t hash = 2166136261u;
  for (const char* c = name; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  char tag[kTagChars + 1];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
  return tag;
}

bool AllOf(std::string_view text, bool (*in)(char)) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!in(c)) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsUniqueChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Who wrote a temporary file, as its name tells.
struct Writer {
  bool named = false;  // false: the older form, with no writer in it
  std::string tag;
  pid_t pid = 0;
};

std::optional<Writer> WriterOf(std::string_view name) {
  if (!name.starts_with(kStem) || name.size() < kStem.size() + kUniqueChars) return std::nullopt;
  const std::string_view unique = name.substr(name.size() - kUniqueChars);
  if (!AllOf(unique, IsUniqueChar)) return std::nullopt;
  std::string_view middle = name.substr(kStem.size(), name.size() - kStem.size() - kUniqueChars);
  if (middle.empty()) return Writer{};
  // "HHHHHHHH-PID-"
  if (middle.size() < kTagChars + 3 || middle[kTagChars] != '-' || !middle.ends_with('-')) {
    return std::nullopt;
  }
  const std::string_view tag = middle.substr(0, kTagChars);
  const std::string_view pid = middle.substr(kTagChars + 1, middle.size() - kTagChars - 2);
  if (!AllOf(tag, IsHexDigit) || !AllOf(pid, IsDigit) || pid.size() > 9) return std::nullopt;
  Writer writer;
  writer.named = true;
  writer.tag = tag;
  for (const char c : pid) writer.pid = writer.pid * 10 + (c - '0');
  return writer;
}

bool ProcessGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

bool Abandoned(const Writer& writer, const struct stat& status) {
  if (writer.named && writer.tag == MachineTag()) return ProcessGone(writer.pid);
  const auto changed = std::chrono::system_clock::from_time_t(status.st_mtime);
  return std::chrono::system_clock::now() - changed > kUnclaimedAfter;
}

}  // namespace

std::string TemporaryPrefix() {
  return std::string(kStem) + MachineTag() + "-" + std::to_string(getpid()) + "-";
}

void RemoveStaleTemporaries(const std::string& folder) noexcept {
  try {
    static std::mutex guard;
    static std::set<std::string> swept;
    {
      const std::lock_guard<std::mutex> lock(guard);
      if (!swept.insert(folder).second) return;
    }
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return;
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(entries)) {
      const std::string_view name = entry->d_name;
      const auto writer = WriterOf(name);
      if (!writer) continue;
      const std::string path = folder + "/" + std::string(name);
      struct stat status {};
      if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != user) {
        continue;
      }
      if (Abandoned(*writer, status)) unlink(path.c_str());
    }
    closedir(entries);
  } catch (const std::bad_alloc&) {
    // Only a tidying: the file the program writes matters, not this.
  }
}

}  // namespace host
