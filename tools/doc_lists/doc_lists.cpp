// tessaro_doc_lists: the lists the README and the man page take from the
// program's own tables, so that each is written in one place.
//
//   exit-statuses  host::kExitStatusList (src/host/common/exit_status.h)
//   keys           player::KeysHelp() (src/player/player_keys.cpp)
//
//   tessaro_doc_lists LIST --markdown        the README's list
//   tessaro_doc_lists LIST --man             the man page's .TP entries
//   tessaro_doc_lists LIST --check FILE      fails unless FILE holds the list
//   tessaro_doc_lists LIST --update FILE     writes the list into FILE
//
// In a Markdown file each list stands between its lines `begin` and `end`.
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/common/exit_status.h"
#include "player/player_keys.h"

namespace {

constexpr size_t kLineWidth = 80;

// Markdown keeps the backquotes and double quotes as they are; words are
// wrapped to the README's width under a hanging indent.
std::string ExitStatusesMarkdown() {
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

// A table row a key; a cell cannot hold a bar.
std::string KeysMarkdown() {
  std::string out = "| key | what it does |\n|---|---|\n";
  for (const player::KeyHelp& key : player::KeysHelp()) {
    out += "| " + std::string(key.names) + " | " + std::string(key.about) + " |\n";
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

std::string ExitStatusesMan() {
  std::string out;
  for (const auto& [status, meaning] : host::kExitStatusList) {
    out += ".TP\n.B " + std::to_string(status) + "\n" + Roff(meaning) + "\n";
  }
  return out;
}

std::string KeysMan() {
  std::string out;
  for (const player::KeyHelp& key : player::KeysHelp()) {
    out += ".TP\n.B \"" + std::string(key.names) + "\"\n" + Roff(key.about) + "\n";
  }
  return out;
}

struct DocList {
  std::string_view name;
  std::string_view source;
  std::string_view begin;
  std::string_view end;
  std::string (*markdown)();
  std::string (*man)();
};

constexpr std::array kLists = {
    DocList{"exit-statuses", "src/host/common/exit_status.h",
            "<!-- The exit statuses, from src/host/common/exit_status.h "
            "(cmake --build build --target doc_lists_readme) -->",
            "<!-- End of the exit statuses -->", ExitStatusesMarkdown, ExitStatusesMan},
    DocList{"keys", "src/player/player_keys.cpp",
            "<!-- The keys, from src/player/player_keys.cpp "
            "(cmake --build build --target doc_lists_readme) -->",
            "<!-- End of the keys -->", KeysMarkdown, KeysMan},
};

bool Read(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The file's text with the list between its markers as it should be;
// empty when the markers are missing.
std::string WithList(const DocList& list, const std::string& text) {
  const size_t begin = text.find(list.begin);
  if (begin == std::string::npos) return {};
  const size_t listStart = text.find('\n', begin);
  const size_t end = text.find(list.end, listStart);
  if (listStart == std::string::npos || end == std::string::npos) return {};
  return text.substr(0, listStart + 1) + list.markdown() + text.substr(end);
}

int Usage() {
  std::cerr << "usage: tessaro_doc_lists exit-statuses|keys --markdown | --man | --check FILE | "
               "--update FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const DocList* list = nullptr;
  for (const DocList& candidate : kLists) {
    if (candidate.name == argv[1]) list = &candidate;
  }
  if (list == nullptr) return Usage();
  const std::string_view mode = argv[2];
  if (argc == 3 && mode == "--markdown") {
    std::cout << list->markdown();
    return 0;
  }
  if (argc == 3 && mode == "--man") {
    std::cout << list->man();
    return 0;
  }
  if (argc != 4 || (mode != "--check" && mode != "--update")) return Usage();
  const std::string path = argv[3];
  std::string text;
  if (!Read(path, text)) {
    std::cerr << "tessaro_doc_lists: cannot read " << path << "\n";
    return 1;
  }
  const std::string wanted = WithList(*list, text);
  if (wanted.empty()) {
    std::cerr << "tessaro_doc_lists: " << path << " has no list between\n  " << list->begin
              << "\nand\n  " << list->end << "\n";
    return 1;
  }
  if (mode == "--check") {
    if (wanted == text) return 0;
    std::cerr << "tessaro_doc_lists: the " << list->name << " in " << path << " differ from "
              << list->source << "; the list should read:\n"
              << list->markdown() << "(cmake --build build --target doc_lists_readme writes it)\n";
    return 1;
  }
  if (wanted == text) return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << wanted;
  out.flush();
  if (!out) {
    std::cerr << "tessaro_doc_lists: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
