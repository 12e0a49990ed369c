// The page's tables as the build writes them for page.js: every number the
// page speaks to the program in, and every key of the table the page has.
#include "host/web/page_facts.h"

#include <gtest/gtest.h>

#include <string>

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
        Case{"Phase", host::web::PagePhaseNames()},
        Case{"Outcome", host::web::PageOutcomeNames()}}) {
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

}  // namespace
