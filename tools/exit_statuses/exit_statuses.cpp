// tessaro_exit_statuses: the program's exit statuses (host::kExitStatusList)
// as the README's list or the man page's.
//
//   tessaro_exit_statuses --markdown        the README's list
//   tessaro_exit_statuses --man             the man page's .TP entries
//   tessaro_exit_statuses --check FILE      fails unless FILE holds the list
//   tessaro_exit_statuses --update FILE     writes the list into FILE
//
// In a Markdown file the list stands between the lines kBegin and kEnd.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/common/exit_status.h"

namespace {

constexpr std::string_view kBegin =
    "<!-- The exit statuses, from src/host/common/exit_status.h "
    "(cmake --build build --target exit_statuses_readme) -->";
constexpr std::string_view kEnd = "<!-- End of the exit statuses -->";
constexpr size_t kLineWidth = 80;

// Markdown keeps the backquotes and double quotes as they are; words are
// wrapped to the README's width under a hanging indent.
std::string Markdown() {
  std::string out;
  for (const auto& [status, meaning] : host::kExitStatusList) {
    std::string line = "- `" + std::to_string(status) + "`:";
    std::istringstream words{std::string(meaning)};
    for (std::string word; words >> word;) {
      if (line.size() + 1 + word.size() > kLineWidth) {
        out += line + "\n";
        line = " ";
      }
      line += " " + word;
    }
    out += line + "\n";
  }
  return out;
}

// roff: code in bold with its hyphens as minus signs, quotation marks as
// typographic ones, each sentence on a line of its own (so that roff sets
// the space after it).
std::string Roff(std::string_view text) {
  std::string out;
  bool code = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == ' ' && !out.empty() && (out.back() == '.' || out.ends_with(".\\(rq"))) {
      out += '\n';
    } else if (c == '`') {
      out += code ? "\\fR" : "\\fB";
      code = !code;
    } else if (c == '"') {
      out += quoted ? "\\(rq" : "\\(lq";
      quoted = !quoted;
    } else if (c == '-' && code) {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Man() {
  std::string out;
  for (const auto& [status, meaning] : host::kExitStatusList) {
    out += ".TP\n.B " + std::to_string(status) + "\n" + Roff(meaning) + "\n";
  }
  return out;
}

bool Read(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The file's text with the list between the markers as it should be;
// empty when the markers are missing.
std::string WithList(const std::string& text) {
  const size_t begin = text.find(kBegin);
  if (begin == std::string::npos) return {};
  const size_t listStart = text.find('\n', begin);
  const size_t end = text.find(kEnd, listStart);
  if (listStart == std::string::npos || end == std::string::npos) return {};
  return text.substr(0, listStart + 1) + Markdown() + text.substr(end);
}

int Usage() {
  std::cerr << "usage: tessaro_exit_statuses --markdown | --man | --check FILE | --update FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view mode = argv[1];
  if (argc == 2 && mode == "--markdown") {
    std::cout << Markdown();
    return 0;
  }
  if (argc == 2 && mode == "--man") {
    std::cout << Man();
    return 0;
  }
  if (argc != 3 || (mode != "--check" && mode != "--update")) return Usage();
  const std::string path = argv[2];
  std::string text;
  if (!Read(path, text)) {
    std::cerr << "tessaro_exit_statuses: cannot read " << path << "\n";
    return 1;
  }
  const std::string wanted = WithList(text);
  if (wanted.empty()) {
    std::cerr << "tessaro_exit_statuses: " << path << " has no list between\n  " << kBegin
              << "\nand\n  " << kEnd << "\n";
    return 1;
  }
  if (mode == "--check") {
    if (wanted == text) return 0;
    std::cerr << "tessaro_exit_statuses: the exit statuses in " << path
              << " differ from src/host/common/exit_status.h; the list should read:\n"
              << Markdown() << "(cmake --build build --target exit_statuses_readme writes it)\n";
    return 1;
  }
  if (wanted == text) return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << wanted;
  out.flush();
  if (!out) {
    std::cerr << "tessaro_exit_statuses: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
