/*
 * Builds the source text of one JavaScript object from the program's own tables. PageFactsScript
 * appends the members in turn; the helpers each return a piece of text, with Names and Number
 * writing bare member names and Quoted making string literals. Nothing is kept between calls.
 * Since the numbers come from the same enums and constants the C++ uses, a changed value reaches
 * the page once the script is written again.
 */
#include "host/web/page_facts.h"

#include <array>
#include <cctype>
#include <span>
#include <string_view>
#include <vector>

#include "game/game_view.h"
#include "host/web/browser.h"
#include "host/web/page_buttons.h"
#include "host/web/page_view.h"
#include "pc/video_adapter.h"
#include "player/player_keys.h"

namespace host::web {

namespace {

// Each row takes its number from the enum, so the order of rows is free: restart is 4 and
// cellStep, after it, 6. A new event needs a row here for the page to know it by name; kNone has
// none.
constexpr std::array kEventNames = {
    player::EnumName{static_cast<int>(PageEvent::kKey), "key"},
    player::EnumName{static_cast<int>(PageEvent::kPointer), "pointer"},
    player::EnumName{static_cast<int>(PageEvent::kButton), "button"},
    player::EnumName{static_cast<int>(PageEvent::kRestart), "restart"},
    player::EnumName{static_cast<int>(PageEvent::kCellStep), "cellStep"},
};

// A JavaScript string: double quotes, its backslashes, quotes and controls
// escaped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The names go out unquoted, so each must be fit to stand as a JavaScript property name. A size
// above 1 means something already follows the opening brace, and a comma is due.
std::string Names(std::span<const player::EnumName> names) {
  std::string out = "{";
  for (const player::EnumName& entry : names) {
    out +=
        (out.size() > 1 ? ", " : "") + std::string(entry.name) + ": " + std::to_string(entry.value);
  }
  return out + "}";
}

// The page's keys by the browser's names: {"F1": 0, "?": 0, ...}, each
// letter in both its cases.
std::string BrowserKeyNames() {
  std::string out = "{";
  for (const player::EnumName& entry : player::PlayerKeyNames()) {
    std::string_view names = player::BrowserKeys(static_cast<player::PlayerKey>(entry.value));
    while (!names.empty()) {
      const size_t end = names.find(' ');
      std::string name(names.substr(0, end));
      // The last name has no space after it. It needs its own case because npos + 1 wraps to 0,
      // which would remove nothing and loop for ever.
      names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
      // The list is split at spaces, so the space bar has to be spelled as a word in it and is
      // turned into the real character here.
      if (name == "Space") name = " ";
      std::vector<std::string> forms = {name};
      if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) != 0) {
        forms = {std::string(1, static_cast<char>(std::tolower(name[0]))),
                 std::string(1, static_cast<char>(std::toupper(name[0])))};
      }
      for (const std::string& form : forms) {
        out += (out.size() > 1 ? ", " : "") + Quoted(form) + ": " + std::to_string(entry.value);
      }
    }
  }
  return out + "}";
}

// Each button's key for its label: {hint: "H", ...}.
std::string ButtonLabelKeys() {
  // A button gets the first word of the keys in the first row that is on the page and has its
  // action; the break keeps later rows from adding the same id again. A button with no such row is
  // left out of the object.
  std::string out = "{";
  for (const ButtonKey& button : ButtonKeys()) {
    for (const player::KeyHelp& key : player::KeysHelp()) {
      if (!key.onPage || key.action != button.action) continue;
      out += (out.size() > 1 ? ", " : "") + std::string(button.id) + ": " +
             Quoted(key.keys.substr(0, key.keys.find(' ')));
      break;
    }
  }
  return out + "}";
}

std::string Number(std::string_view name, int value) {
  return std::string(name) + ": " + std::to_string(value);
}

}  // namespace

std::string PageFactsScript() {
  std::string out =
      "// The page's tables, written by the build from the program's own\n"
      "// (src/host/web/page_facts.cpp): never edited by hand.\n"
      "const TessaroFacts = Object.freeze({\n";
  out += "  board: {" + Number("columns", game::kColumns) + ", " + Number("rows", game::kRows) +
         ", " + Number("cellPitch_px", game::kCellPitch_px) + ", " +
         Number("screenWidth_px", pc::kGraphicsWidth) + ", " +
         Number("screenHeight_px", pc::kGraphicsHeight) + "},\n";
  out += "  PlayerKey: " + Names(player::PlayerKeyNames()) + ",\n";
  out += "  browserKeys: " + BrowserKeyNames() + ",\n";
  out += "  KeyAction: " + Names(player::KeyActionNames()) + ",\n";
  out += "  Phase: " + Names(PagePhaseNames()) + ",\n";
  out += "  Outcome: " + Names(PageOutcomeNames()) + ",\n";
  out += "  Button: " + Names(PageButtonNames()) + ",\n";
  out += "  buttonKeys: " + ButtonLabelKeys() + ",\n";
  out += "  Event: " + Names(kEventNames) + ",\n";
  out += "  stateWords: [";
  for (const std::string_view word : StateWordNames()) {
    // The words carry no numbers, so their order is what tells them apart. A quoted word ends in a
    // quotation mark, so the text ends with "[" only before the first.
    out += (out.ends_with("[") ? "" : ", ") + Quoted(word);
  }
  out += "],\n";
  // The page's own rows of the key table, in its order.
  out += "  keys: [\n";
  for (const player::KeyHelp& key : player::KeysHelp()) {
    if (!key.onPage) continue;
    out += "    {keys: " + Quoted(key.keys) + ", names: " + Quoted(key.names) +
           ", what: " + Quoted(key.what) + ", " + Number("action", static_cast<int>(key.action)) +
           "},\n";
  }
  out += "  ],\n});\n";
  return out;
}

}  // namespace host::web
