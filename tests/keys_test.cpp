// The key table the hosts press keys by: names, set-1 make codes, characters; and the
// translator every host's keys go through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/pc/keyboard.h"
#include "host/key_table.h"
#include "host/key_translator.h"
#include "host/keys.h"

namespace kliv {
namespace {

// Checks key lookup and what a key press or release does to the emulated keyboard. The first tests
// look keys up with keyByName or keyForCharacter and compare scan code, character and kind with
// literal tables. The later ones hand the same KeyInfo values to a KeyTranslator, which changes a
// Keyboard, and then read latestScan and the buffer. These two can differ on purpose: a steering
// letter puts a keypad code in latestScan while its buffer entry keeps the letter's own code.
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
    // An assertion rather than an expectation, because the next lines dereference the optional. An
    // unknown name ends the whole test here.
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->scan, c.scan);
    EXPECT_EQ(k->ch, c.ch);
  }
}

TEST(Keys, GreyCursorKeysShareTheKeypadCodesButGiveNoCharacter) {
  // A pair such as Up and KP8 has the same scan code, 72, so only the character tells them apart:
  // 0 for the grey key, '8' for the pad.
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
  // Near misses of real names: "KP" is only a prefix, "KP10" is KP1 with a tail, "Enter " ends in
  // a space, and F0 and F13 lie just outside F1 to F12. A lookup by prefix or with trimming would
  // let some of them through.
  for (const char* bad : {"", "AA", "KP", "F13", "F0", "Enter ", "Ctrl", "KP10"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(keyByName(bad).has_value());
  }
}

TEST(Keys, EveryLetterAndDigitHasItsOwnKey) {
  // Used as a set of the scan codes met so far, one per char. Both loops share it, so a digit that
  // reused a letter's code would fail as well.
  std::string seen;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const KeyInfo k = *keyByName(std::string(1, c));
    // The names are capitals but the unshifted character is small: for 'C' this gives 2 + 'a',
    // which is 'c'.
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
  // Here the name field holds the single character to look up. Several characters may share a key
  // and still keep their own value: 'a' and 'A' both give scan 30, '+' and '=' both give 13.
  const NamedCase cases[] = {
      {"a", 30, 'a'},  {"A", 30, 'A'},   {"l", 38, 'l'},    {"L", 38, 'L'},   {"7", 8, '7'},
      {"+", 13, '+'},  {"-", 12, '-'},   {"=", 13, '='},    {" ", 57, ' '},   {"\r", 28, 13},
      {"?", 53, '?'},  {"#", 4, '#'},    {"<", 51, '<'},    {";", 39, ';'},
      {"\x94", 39, 0x94}, {"\x99", 39, 0x99}, {"\x84", 40, 0x84}, {"\x81", 26, 0x81},
      {"\xE1", 12, 0xE1},
      // No key carries it: the character alone, as entered through Alt and the keypad.
      {"\xB7", 0, 0xB7}, {"\xC4", 0, 0xC4},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.name[0])));
    // The conversion to uint8_t matters where char is signed: the byte 0x94 would otherwise be
    // -108 and could not match the expected 0x94.
    const KeyInfo k = keyForCharacter(static_cast<uint8_t>(c.name[0]));
    EXPECT_EQ(k.scan, c.scan);
    EXPECT_EQ(k.ch, c.ch);
  }
}

TEST(Keys, EveryNameOfTheTableFindsItsOwnKey) {
  // A second entry of the same name, in any letter case, would never be found.
  for (const NamedKey& k : kNamedKeys) {
    SCOPED_TRACE(std::string(k.name));
    // An optional without a value is unequal to any key, so a name that is not found fails here
    // without being dereferenced.
    EXPECT_EQ(keyByName(k.name), k.key);
    // Scan 0 is what keyForCharacter returns for a character that no key carries, so a named key
    // must not use it.
    EXPECT_NE(k.key.scan, 0);
  }
}

TEST(Keys, EachKeySaysWhereItsCharacterComesFrom) {
  // The kind separates keys that agree in their scan code: 83 is both KPPeriod (Keypad, '.') and
  // Delete (Extended, no character). Return and KPEnter, on the other hand, are expected to be
  // equal in all three values.
  const struct {
    const char* name;
    KeyInfo key;
  } cases[] = {
      {"Q", {16, KeyKind::Text, 'q'}},          {"Space", {57, KeyKind::Text, ' '}},
      {"Return", {28, KeyKind::Fixed, 13}},     {"KPEnter", {28, KeyKind::Fixed, 13}},
      {"Escape", {1, KeyKind::Fixed, 27}},      {"KPPlus", {78, KeyKind::Fixed, '+'}},
      {"KP5", {76, KeyKind::Keypad, '5'}},      {"KPPeriod", {83, KeyKind::Keypad, '.'}},
      {"Up", {72, KeyKind::Extended, 0}},       {"Delete", {83, KeyKind::Extended, 0}},
      {"F11", {87, KeyKind::Extended, 0}},      {"LeftShift", {42, KeyKind::Modifier, 0}},
      {"RightCtrl", {29, KeyKind::Modifier, 0}}, {"NumLock", {69, KeyKind::Modifier, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(keyByName(c.name), c.key) << c.name;
}

// ---------------------------------------------------------------- the translator

BufferedKey only(const Keyboard& kb) {
  EXPECT_EQ(kb.buffer.size(), 1u);
  // The size check above does not stop the test, and front() of an empty buffer is undefined, so
  // an empty buffer yields a default entry that the caller's comparison can reject.
  return kb.buffer.empty() ? BufferedKey{} : kb.buffer.front();
}

TEST(KeyTranslator, AScriptedSteeringLetterReportsTheKeypadCodeAndKeepsItsLetter) {
  // The nine letters lie on the keyboard as the keypad digits do: Q W E stand for 7 8 9, A S D for
  // 4 5 6 and Z X C for 1 2 3. Hence Q is paired with 71, the code of KP7.
  const struct {
    const char* name;
    uint8_t padScan;
  } block[] = {
      {"Q", 71}, {"W", 72}, {"E", 73}, {"A", 75}, {"S", 76}, {"D", 77}, {"Z", 79}, {"X", 80}, {"C", 81},
  };
  for (const auto& c : block) {
    SCOPED_TRACE(c.name);
    const KeyInfo key = *keyByName(c.name);
    for (bool steering : {true, false}) {
      KeyTranslator translator(steering);
      Keyboard kb;
      translator.keyDownTyping(kb, key);
      // With steering on, Q reports 71; with it off, its own 16. The buffer entry checked below
      // holds 16 in both cases.
      const uint8_t reported = steering ? c.padScan : key.scan;
      EXPECT_EQ(kb.latestScan, reported);
      EXPECT_EQ(only(kb), (BufferedKey{key.ch, key.scan}));
      translator.keyUp(kb, key);
      // The release code is the make code plus 128. It has to follow the reported code, so a
      // steering Q ends at 71 + 128 = 199 and not at 16 + 128.
      EXPECT_EQ(kb.latestScan, reported + 128);
    }
  }
}

TEST(KeyTranslator, ATypedCapitalSteersLikeItsKeyAndArrivesAsTyped) {
  KeyTranslator translator;
  Keyboard kb;
  translator.keyDownTyping(kb, keyForCharacter('C'));
  EXPECT_EQ(kb.latestScan, 81);
  EXPECT_EQ(only(kb), (BufferedKey{'C', 46}));
}

TEST(KeyTranslator, ScriptedKeysOutsideTheBlockGiveWhatTheKeyboardWasAlwaysGiven) {
  // Every named key but the steering letters and the modifiers, and every typed character: the
  // codes and the buffer of a plain make and release of that key.
  std::vector<KeyInfo> keys;
  // A key whose reported code equals its own is not a steering letter, so this comparison sorts
  // the block out without naming its letters again.
  for (const NamedKey& k : kNamedKeys)
    if (k.key.kind != KeyKind::Modifier && KeyTranslator().reportedScan(k.key) == k.key.scan) keys.push_back(k.key);
  for (int ch = 1; ch < 256; ++ch) {
    const KeyInfo k = keyForCharacter(static_cast<uint8_t>(ch));
    if (KeyTranslator().reportedScan(k) == k.scan) keys.push_back(k);
  }
  // Keeps the loop below from passing on a nearly empty list. Characters can give at most 255
  // entries, so more than 300 also proves that named keys were collected.
  ASSERT_GT(keys.size(), 300u);
  for (const KeyInfo& key : keys) {
    SCOPED_TRACE(testing::Message() << "scan " << int(key.scan) << " ch " << int(key.ch));
    KeyTranslator translator;
    Keyboard viaTranslator, plain;
    // Both keyboards start from the same odd value, so a press that left the latest code alone on
    // only one of them would show up as a difference.
    viaTranslator.latestScan = plain.latestScan = 99;
    translator.keyDownTyping(viaTranslator, key);
    plain.keyDown(key.scan, key.ch);
    EXPECT_EQ(viaTranslator.latestScan, plain.latestScan);
    EXPECT_EQ(viaTranslator.buffer, plain.buffer);
    translator.keyUp(viaTranslator, key);
    plain.keyUp(key.scan);
    EXPECT_EQ(viaTranslator.latestScan, plain.latestScan);
  }
}

TEST(KeyTranslator, AScriptedModifierChangesOnlyTheLatestCode) {
  KeyTranslator translator;
  Keyboard kb;
  translator.keyDownTyping(kb, *keyByName("LeftShift"));
  EXPECT_EQ(kb.latestScan, 42);
  EXPECT_TRUE(kb.buffer.empty());
}

TEST(KeyTranslator, KeysOfAHeldPassArriveInTheirOrderAtItsEnd) {
  // A pass holds the host's key events; the letter's two changes (code, then buffered letter)
  // and its release must come out as one key, in order.
  KeyTranslator translator;
  Keyboard kb;
  kb.hold();
  translator.keyDownTyping(kb, *keyByName("D"));
  // During the hold neither the keypad code 77 nor the letter is visible. Both appear only at
  // release().
  EXPECT_EQ(kb.latestScan, 0x80);
  EXPECT_TRUE(kb.buffer.empty());
  kb.release();
  EXPECT_EQ(kb.latestScan, 77);
  EXPECT_EQ(only(kb), (BufferedKey{'d', 32}));
  kb.hold();
  translator.keyUp(kb, *keyByName("D"));
  // The D's release code and the Esc's make code wait in the same pass. Had they come out in the
  // wrong order, latestScan would end at 77 + 128 = 205 instead of 1.
  translator.keyDownTyping(kb, *keyByName("Escape"));
  kb.release();
  EXPECT_EQ(kb.latestScan, 1);
  EXPECT_EQ(kb.buffer.back(), (BufferedKey{27, 1}));
}

TEST(KeyTranslator, LetterSteeringIsAChoiceOfTheTranslator) {
  KeyTranslator translator;
  EXPECT_TRUE(translator.letterSteering());
  const KeyInfo w = *keyByName("W");
  EXPECT_EQ(translator.reportedScan(w), 72);
  translator.setLetterSteering(false);
  EXPECT_EQ(translator.reportedScan(w), 17);
  // The grey and keypad keys report their own codes either way.
  EXPECT_EQ(translator.reportedScan(*keyByName("Up")), 72);
  translator.setLetterSteering(true);
  EXPECT_EQ(translator.reportedScan(*keyByName("KP8")), 72);
  // Y lies outside the nine-letter block, so even with steering on it reports its own code.
  EXPECT_EQ(translator.reportedScan(*keyByName("Y")), 21);
}

// The window's repeats, of a keypad key and of a letter whose character comes as text: each marked
// in the buffer, and each giving way to the next real press, here an Esc.
TEST(KeyTranslator, WindowRepeatsAreMarkedAndGiveWayToANewerPress) {
  KeyTranslator t;
  Keyboard kb;
  KeyModifiers numLock;
  numLock.numLock = true;
  const KeyInfo pad6 = *keyByName("KP6"), d = *keyByName("D"), esc = *keyByName("Escape");
  t.keyDown(kb, pad6, numLock);
  for (int i = 0; i < 3; ++i) t.keyDown(kb, pad6, numLock, true);
  // A letter takes two calls: keyDown brings the scan code and the repeat mark, text the
  // character. The entry checked below must combine both, so text has to follow its own keyDown.
  t.keyDown(kb, d, {}, true);
  t.text(kb, "d");
  // One first press, three repeats of the 6 and one repeat of the d.
  ASSERT_EQ(kb.buffer.size(), 5u);
  EXPECT_FALSE(kb.buffer[0].repeat) << "the first press is no repeat";
  for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(kb.buffer[i].repeat) << i;
  EXPECT_EQ(kb.buffer[4], (BufferedKey{'d', 32}));
  t.keyDown(kb, esc, {});
  // The four unread repeats are dropped, while the first 6 stays because it was a real press: 5 -
  // 4 + 1 = 2.
  ASSERT_EQ(kb.buffer.size(), 2u) << "the unread repeats gave way to the Esc";
  EXPECT_EQ(kb.take(), "6");
  EXPECT_EQ(kb.take(), "\x1b");
  // Repeats after the Esc stand behind it.
  t.keyDown(kb, esc, {});
  t.keyDown(kb, pad6, numLock, true);
  EXPECT_EQ(kb.take(), "\x1b");
}

}  // namespace
}  // namespace kliv
