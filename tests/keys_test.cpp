// The key table the hosts press keys by: names, set-1 make codes, characters.
#include <gtest/gtest.h>

#include <string>

#include "frame/host/keys.h"

namespace kliv {
namespace {

struct NamedCase {
  const char* name;
  int scan;
  int ch;
};

TEST(Keys, NamesGiveTheirMakeCodeAndUnshiftedCharacter) {
  const NamedCase cases[] = {
      {"A", 30, 'a'},        {"Z", 44, 'z'},       {"Q", 16, 'q'},        {"M", 50, 'm'},
      {"1", 2, '1'},         {"0", 11, '0'},       {"Space", 57, ' '},    {"Return", 28, 13},
      {"Escape", 1, 27},     {"Plus", 13, '+'},    {"Minus", 12, '-'},    {"Backspace", 14, 8},
      {"Tab", 15, 9},        {"KP0", 82, '0'},     {"KP1", 79, '1'},      {"KP5", 76, '5'},
      {"KP7", 71, '7'},      {"KP8", 72, '8'},     {"KP9", 73, '9'},      {"KP3", 81, '3'},
      {"KPPlus", 78, '+'},   {"KPMinus", 74, '-'}, {"KPEnter", 28, 13},   {"Up", 72, 0},
      {"Down", 80, 0},       {"Left", 75, 0},      {"Right", 77, 0},      {"Home", 71, 0},
      {"End", 79, 0},        {"PageUp", 73, 0},    {"PageDown", 81, 0},   {"F1", 59, 0},
      {"F10", 68, 0},        {"F11", 87, 0},       {"F12", 88, 0},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<KeyInfo> k = keyByName(c.name);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->scan, c.scan);
    EXPECT_EQ(k->ch, c.ch);
  }
}

TEST(Keys, GreyCursorKeysShareTheKeypadCodesButGiveNoCharacter) {
  const std::pair<const char*, const char*> pairs[] = {
      {"Home", "KP7"}, {"Up", "KP8"}, {"PageUp", "KP9"}, {"Left", "KP4"},
      {"Right", "KP6"}, {"End", "KP1"}, {"Down", "KP2"}, {"PageDown", "KP3"},
  };
  for (auto [grey, pad] : pairs) {
    SCOPED_TRACE(grey);
    EXPECT_EQ(keyByName(grey)->scan, keyByName(pad)->scan);
    EXPECT_EQ(keyByName(grey)->ch, 0);
    EXPECT_NE(keyByName(pad)->ch, 0);
  }
}

TEST(Keys, NamesIgnoreLetterCaseAndUnknownNamesAreRefused) {
  EXPECT_EQ(keyByName("space"), keyByName("Space"));
  EXPECT_EQ(keyByName("kp8"), keyByName("KP8"));
  EXPECT_EQ(keyByName("a"), keyByName("A"));
  for (const char* bad : {"", "AA", "KP", "F13", "F0", "Enter ", "Ctrl", "KP10"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(keyByName(bad).has_value());
  }
}

TEST(Keys, EveryLetterAndDigitHasItsOwnKey) {
  std::string seen;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const KeyInfo k = *keyByName(std::string(1, c));
    EXPECT_EQ(k.ch, c - 'A' + 'a');
    EXPECT_EQ(seen.find(static_cast<char>(k.scan)), std::string::npos) << c;
    seen += static_cast<char>(k.scan);
  }
  for (char c = '0'; c <= '9'; ++c) {
    const KeyInfo k = *keyByName(std::string(1, c));
    EXPECT_EQ(k.ch, c);
    EXPECT_EQ(seen.find(static_cast<char>(k.scan)), std::string::npos) << c;
    seen += static_cast<char>(k.scan);
  }
}

TEST(Keys, CharactersComeFromTheKeyThatCarriesThem) {
  const NamedCase cases[] = {
      {"a", 30, 'a'},  {"A", 30, 'A'},   {"l", 38, 'l'},    {"L", 38, 'L'},   {"7", 8, '7'},
      {"+", 13, '+'},  {"-", 12, '-'},   {"=", 13, '='},    {" ", 57, ' '},   {"\r", 28, 13},
      {"?", 53, '?'},  {"\x94", 39, 0x94}, {"\x99", 39, 0x99}, {"\x84", 40, 0x84}, {"\x81", 26, 0x81},
      {"\xE1", 12, 0xE1},
      // No key carries it: the character alone, as entered through Alt and the keypad.
      {"\xB7", 0, 0xB7}, {"\xC4", 0, 0xC4},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.name[0])));
    const KeyInfo k = keyForCharacter(static_cast<uint8_t>(c.name[0]));
    EXPECT_EQ(k.scan, c.scan);
    EXPECT_EQ(k.ch, c.ch);
  }
}

}  // namespace
}  // namespace kliv
