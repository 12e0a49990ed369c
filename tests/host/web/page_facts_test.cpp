// The page's tables as the build writes them for page.js: every number the
// page speaks to the program in, and every key of the table the page has.
#include "host/web/page_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/page_buttons.h"
#include "host/web/page_view.h"
#include "player/player_keys.h"

namespace {

TEST(PageFacts, NameEveryNumberThePageSpeaksIn) {
  const std::string script = host::web::PageFactsScript();
  ASSERT_TRUE(script.starts_with("// ")) << script;
  EXPECT_NE(script.find("const TessaroFacts = Object.freeze({"), std::string::npos);
  EXPECT_NE(script.find("board: {columns: 12, rows: 8, cellPitch_px: 25, screenWidth_px: 320, "
                        "screenHeight_px: 200}"),
            std::string::npos)
      << script;
  struct Case {
    const char* table;
    std::span<const player::EnumName> names;
  };
  for (const Case& c :
       {Case{"PlayerKey", player::PlayerKeyNames()}, Case{"KeyAction", player::KeyActionNames()},
        Case{"Phase", host::web::PagePhaseNames()}, Case{"Outcome", host::web::PageOutcomeNames()},
        Case{"Button", host::web::PageButtonNames()}}) {
    SCOPED_TRACE(c.table);
    std::string object = std::string(c.table) + ": {";
    for (const player::EnumName& entry : c.names) {
      object += (object.ends_with("{") ? "" : ", ") + std::string(entry.name) + ": " +
                std::to_string(entry.value);
    }
    EXPECT_NE(script.find(object + "},\n"), std::string::npos) << object << "\nin:\n" << script;
  }
  EXPECT_NE(script.find("Phase: {starting: 0, prompt: 1, playing: 2, waiting: 3, "
                        "celebrating: 4, ended: 5}"),
            std::string::npos);
  EXPECT_NE(script.find("stateWords: [\"phase\", \"mode\", \"clicks\""), std::string::npos);
}

// A key added to the table with onPage shows in the page's help; the
// window's own keys do not.
TEST(PageFacts, ListTheKeysOfTheTableThatThePageHas) {
  const std::string script = host::web::PageFactsScript();
  for (const player::KeyHelp& key : player::KeysHelp()) {
    SCOPED_TRACE(std::string(key.keys));
    const std::string row = "{keys: \"" + std::string(key.keys) + "\", names: \"" +
                            std::string(key.names) + "\", what: \"" + std::string(key.what) +
                            "\", action: " + std::to_string(static_cast<int>(key.action)) + "}";
    EXPECT_EQ(script.find(row) != std::string::npos, key.onPage) << script;
  }
}

// The page takes its keys by the browser's names from the key table: each
// name of each player key maps to that key's number, a letter in both its
// cases, and no name maps to two keys. A key given a browser name in the
// table reaches the page with no other edit.
TEST(PageFacts, MapEveryBrowserKeyOfTheTableToItsPlayerKey) {
  const std::string script = host::web::PageFactsScript();
  const size_t from = script.find("  browserKeys: {");
  ASSERT_NE(from, std::string::npos) << script;
  const std::string object = script.substr(from, script.find("},\n", from) - from);
  int names = 0;
  for (const player::EnumName& key : player::PlayerKeyNames()) {
    std::string_view list = player::BrowserKeys(static_cast<player::PlayerKey>(key.value));
    while (!list.empty()) {
      const size_t end = std::min(list.find(' '), list.size());
      std::string name(list.substr(0, end));
      list.remove_prefix(std::min(end + 1, list.size()));
      SCOPED_TRACE(std::string(key.name) + " by " + name);
      std::vector<std::string> forms = {name == "Space" ? " " : name};
      if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) != 0) {
        forms.push_back(std::string(1, static_cast<char>(std::tolower(name[0]))));
      }
      for (const std::string& form : forms) {
        const std::string entry = "\"" + form + "\": ";
        const size_t at = object.find(entry);
        ASSERT_NE(at, std::string::npos) << object;
        EXPECT_EQ(object.find(entry, at + 1), std::string::npos) << "named twice: " << object;
        const std::string number = object.substr(at + entry.size());
        EXPECT_EQ(std::stoi(number), key.value) << object;
        ++names;
      }
    }
  }
  // Nothing in the object that the table does not name.
  EXPECT_EQ(static_cast<int>(std::count(object.begin() + object.find('{'), object.end(), ':')),
            names)
      << object;
}

// The page's buttons name the first key of the first row of the key table
// that does what they do, among the page's rows.
TEST(PageFacts, LabelEachButtonByItsKey) {
  const std::string script = host::web::PageFactsScript();
  const size_t from = script.find("  buttonKeys: {");
  ASSERT_NE(from, std::string::npos) << script;
  const std::string object = script.substr(from, script.find("},\n", from) - from);
  struct Case {
    const char* id;
    const char* key;
  };
  for (const Case& c :
       {Case{"hint", "H"}, Case{"quit", "Esc"}, Case{"newBoard", "F2"}, Case{"sameBoard", "F3"},
        Case{"helpButton", "F1"}, Case{"statisticsButton", "F4"}, Case{"daily", "D"},
        Case{"shareText", "S"}, Case{"undo", "U"}, Case{"redo", "R"}, Case{"resume", "C"}}) {
    SCOPED_TRACE(c.id);
    const std::string entry = std::string(c.id) + ": \"" + c.key + "\"";
    EXPECT_TRUE(object.find("{" + entry) != std::string::npos ||
                object.find(" " + entry) != std::string::npos)
        << object;
  }
  EXPECT_EQ(static_cast<size_t>(std::count(object.begin(), object.end(), '"')),
            2 * host::web::ButtonKeys().size())
      << object;
}

// How the table's names read: Space is the space bar, a letter both cases.
TEST(PageFacts, ReadTheTablesBrowserNames) {
  const std::string script = host::web::PageFactsScript();
  struct Case {
    const char* entry;
    player::PlayerKey key;
  };
  for (const Case& c :
       {Case{"\" \"", player::PlayerKey::kButton}, Case{"\"Enter\"", player::PlayerKey::kButton},
        Case{"\"?\"", player::PlayerKey::kHelp}, Case{"\"F1\"", player::PlayerKey::kHelp},
        Case{"\"ArrowUp\"", player::PlayerKey::kUp}, Case{"\"h\"", player::PlayerKey::kHint},
        Case{"\"H\"", player::PlayerKey::kHint}}) {
    SCOPED_TRACE(c.entry);
    EXPECT_NE(script.find(std::string(c.entry) + ": " + std::to_string(static_cast<int>(c.key))),
              std::string::npos)
        << script;
  }
}

}  // namespace
