/*
 * Checks how script text becomes commands, one line at a time and as a whole file. ParseScriptLine
 * takes the text and its line number and gives a command, nothing for a blank or comment line, or
 * a ScriptError carrying that number. ScriptReader checks a file while it is constructed, so a bad
 * line stops it before any command is handed out. Next then returns the commands in file order,
 * and nothing once they are used up.
 */
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using Kind = host::ScriptCommand::Kind;

TEST(ScriptLine, ParsesEveryCommand) {
  struct Case {
    const char* text;
    Kind kind;
  };
  const Case cases[] = {
      {"wait 250", Kind::kWait},         {"ticks 3", Kind::kTicks},
      {"settle", Kind::kSettle},         {"key 1", Kind::kKey},
      {"key Escape", Kind::kKey},        {"key F12", Kind::kKey},
      {"move 10 199", Kind::kMove},      {"press", Kind::kPress},
      {"release right", Kind::kRelease}, {"click 0 0 middle", Kind::kClick},
      {"shot a b.png", Kind::kShot},     {"text out.txt", Kind::kText},
      {"  wait\t5  ", Kind::kWait},      {"settle\r", Kind::kSettle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto command = host::ParseScriptLine(c.text, 1);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->kind, c.kind);
  }
  EXPECT_EQ(host::ParseScriptLine("shot a b.png", 1)->path, "a b.png");
  EXPECT_EQ(host::ParseScriptLine("click 5 6 right", 1)->button, 2);
  EXPECT_EQ(host::ParseScriptLine("key Escape", 1)->key.stroke.character, 27);
  EXPECT_EQ(host::ParseScriptLine("key Up", 1)->key.stroke.scan, 0x48);
  EXPECT_FALSE(host::ParseScriptLine("key Shift", 1)->key.entersBuffer);
  EXPECT_EQ(host::ParseScriptLine("key A", 1)->key.stroke.character, 'A');
}

TEST(ScriptLine, BlankAndCommentLinesAreNothing) {
  for (const char* text : {"", "   ", "# a comment", "  #indented"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(host::ParseScriptLine(text, 1).has_value());
  }
}

TEST(ScriptLine, MalformedLinesNameTheirLine) {
  // Row 200 is the first one refused, 199 being accepted above. The long wait is made of digits
  // only but is too large to be read as a number.
  const char* cases[] = {
      "jump",   "wait",     "wait -1",     "wait 1.5", "wait 5 6",   "ticks x",
      "key",    "key Esc",  "key ab",      "key é",    "move 320 0", "move 0 200",
      "move 1", "press up", "click 1 2 3", "shot",     "settle now", "wait 99999999999999999999"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      host::ParseScriptLine(text, 42);
      ADD_FAILURE() << "accepted";
    } catch (const host::ScriptError& error) {
      EXPECT_EQ(error.Line(), 42);
      EXPECT_EQ(std::string(error.what()).rfind("script line 42: ", 0), 0u) << error.what();
    }
  }
}

TEST(ScriptReader, ChecksTheWholeFileFirstThenReadsInOrder) {
  const std::string path = testing::TempDir() + "script_reader_test.txt";
  {
    // The inner block closes the stream, which flushes the text before the reader opens the file.
    std::ofstream file(path);
    file << "# start\nsettle\n\nkey 1\nwait 10\n";
  }
  host::ScriptReader reader(path);
  EXPECT_EQ(reader.Next()->kind, Kind::kSettle);
  const auto key = reader.Next();
  EXPECT_EQ(key->kind, Kind::kKey);
  EXPECT_EQ(key->line, 4);
  EXPECT_EQ(reader.Next()->amount, 10u);
  EXPECT_FALSE(reader.Next().has_value());

  {
    std::ofstream file(path);
    file << "settle\nkey 1\nbogus\n";
  }
  try {
    host::ScriptReader bad(path);
    ADD_FAILURE() << "a malformed script was accepted";
  } catch (const host::ScriptError& error) {
    EXPECT_EQ(error.Line(), 3);
  }
  std::remove(path.c_str());
  // The file is gone by now, and a missing file is reported as a HostIoError, not as a
  // ScriptError.
  EXPECT_THROW(host::ScriptReader missing(path), host::HostIoError);
}

}  // namespace
