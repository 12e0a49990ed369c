#include "host/common/stale_outputs.h"

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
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

// Seconds since boot when the process now holding `pid` started (field 22
// of /proc/PID/stat, in clock ticks); none when it cannot be read.
std::optional<double> ProcessStart_s(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command name, in parentheses, may hold blanks: count from after it.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {
    if (k == 22) {
      const long ticks = sysconf(_SC_CLK_TCK);
      if (ticks <= 0) return std::nullopt;
      try {
        return static_cast<double>(std::stoull(field)) / static_cast<double>(ticks);
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

// The file's last change, in seconds since boot.
std::optional<double> ChangedSinceBoot_s(const struct stat& status) {
  timespec boot{};
  timespec real{};
  if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || clock_gettime(CLOCK_REALTIME, &real) != 0) {
    return std::nullopt;
  }
  const auto seconds = [](time_t s, long ns) { return static_cast<double>(s) + ns * 1e-9; };
  return seconds(boot.tv_sec, boot.tv_nsec) - seconds(real.tv_sec, real.tv_nsec) +
         seconds(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// The writer named in the file's name is gone: no process has its pid, or
// the one that has it now started after the file was last written, so it is
// another that was given the number again.
bool WriterGone(pid_t pid, const struct stat& status) {
  if (ProcessGone(pid)) return true;
  const auto started = ProcessStart_s(pid);
  const auto changed = ChangedSinceBoot_s(status);
  // A tick of the process clock and a little of the file clock's rounding.
  constexpr double kSlack_s = 0.05;
  return started && changed && *started > *changed + kSlack_s;
}

bool Abandoned(const Writer& writer, const struct stat& status) {
  if (writer.named && writer.tag == MachineTag()) return WriterGone(writer.pid, status);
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
