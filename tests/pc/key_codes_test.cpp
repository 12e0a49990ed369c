/*
 * Exercises the "scan:SS" and "scan:SS:CC" texts that name a key by hexadecimal scan code and, if
 * given, character code. KeyForScanForm reads such a text into a keystroke and a flag for whether
 * it enters the key buffer, and ScanForm writes one. The script parser accepts the same form as a
 * key name.
 */
#include "pc/key_codes.h"

#include <gtest/gtest.h>

#include "host/common/script.h"

namespace {

TEST(ScanForm, NamesAnyKeyByItsScanCode) {
  struct Case {
    const char* text;
    pc::KeyStroke stroke;
    bool entersBuffer;
  };
  // Strokes are written character first, then scan code. Without a character part the scan code
  // decides both the character and the flag, so 3A enters nothing. With a character part the key
  // enters the buffer even for scan code 00.
  const Case cases[] = {
      {"scan:1E", {'a', 0x1E}, true},
      {"scan:1e", {'a', 0x1E}, true},
      {"scan:1C", {13, 0x1C}, true},
      {"scan:01", {27, 0x01}, true},
      {"scan:39", {' ', 0x39}, true},
      {"scan:3B", {0, 0x3B}, true},
      {"scan:86", {0, 0x86}, true},
      // Keys the script has no name for.
      {"scan:4C", {0, 0x4C}, true},
      {"scan:3A", {0, 0x3A}, false},
      {"scan:36", {0, 0x36}, false},
      {"scan:00", {0, 0x00}, false},
      // With the character it enters.
      {"scan:1E:01", {1, 0x1E}, true},
      {"scan:00:82", {0x82, 0x00}, true},
      {"scan:2A:41", {0x41, 0x2A}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto key = pc::KeyForScanForm(c.text);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->stroke, c.stroke);
    EXPECT_EQ(key->entersBuffer, c.entersBuffer);
  }
}

TEST(ScanForm, RejectsWhatIsNotOfTheForm) {
  // Both parts need exactly two hex digits, so a sign does not count as one. The prefix is case
  // sensitive, though the digits are not.
  for (const char* text : {"scan:", "scan:1", "scan:123", "scan:G1", "scan:1E:", "scan:1E:1",
                           "scan:1E:011", "scan:1E-01", "scan:+1", "Scan:1E", "scan 1E", "1E"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(pc::KeyForScanForm(text).has_value());
  }
}

// A recording names a key by ScanForm: every keystroke comes back the same,
// and a press that enters nothing comes back as one.
TEST(ScanForm, GivesBackEveryKeystroke) {
  for (int scan = 0; scan < 256; ++scan) {
    for (int character = 0; character < 256; ++character) {
      // All 65536 pairs are tried as entered keys. {0, 0x3A} is a telling one: "scan:3A" already
      // means a press that enters nothing, so the entered key needs a different text.
      const pc::KeyPress press{{uint8_t(character), uint8_t(scan)}, true};
      const std::string form = pc::ScanForm(press);
      const auto back = pc::KeyForScanForm(form);
      ASSERT_TRUE(back.has_value()) << form;
      ASSERT_EQ(back->stroke, press.stroke) << form;
      ASSERT_TRUE(back->entersBuffer) << form;
    }
    const std::string none = pc::ScanForm({{0, uint8_t(scan)}, false});
    // For these presses the flag alone is compared, not the stroke.
    const auto back = pc::KeyForScanForm(none);
    ASSERT_TRUE(back.has_value()) << none;
    ASSERT_FALSE(back->entersBuffer) << none;
  }
  EXPECT_EQ(pc::ScanForm({{'a', 0x1E}, true}), "scan:1E");
  EXPECT_EQ(pc::ScanForm({{'A', 0x1E}, true}), "scan:1E:41");
  EXPECT_EQ(pc::ScanForm({{0, 0x3A}, false}), "scan:3A");
}

TEST(ScanForm, AScriptKeyByScanCodeIsTheKeyByName) {
  const auto byScan = host::ParseScriptLine("key scan:02", 1);
  const auto byName = host::ParseScriptLine("key 1", 1);
  EXPECT_EQ(byScan->key.stroke, byName->key.stroke);
  EXPECT_EQ(byScan->key.entersBuffer, byName->key.entersBuffer);
  // Caught by hand because the message matters too: it must give the line number passed in, quote
  // the bad key and mention the scan form.
  try {
    host::ParseScriptLine("key scan:2", 7);
    FAIL() << "no error";
  } catch (const host::ScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("script line 7: unknown key 'scan:2'"),
              std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("scan:SS"), std::string::npos) << error.what();
  }
}

}  // namespace
