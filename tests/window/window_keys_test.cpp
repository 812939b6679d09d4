// The window's keys as the emulated keyboard reports them: the key map and the translator.
#include <gtest/gtest.h>

#include <string>

#include "frame/pc/keyboard.h"
#include "host/key_translator.h"
#include "host/keys.h"
#include "host/window_keymap.h"

namespace kliv {
namespace {

// Physical keys by their USB HID usage numbers, which are the window's scancodes.
namespace hid {
// Letter usages run without a gap from kA = 4 to kZ = 29, so a test can reach any letter as
// hid::kA + i.
constexpr int kA = 4, kC = 6, kD = 7, kE = 8, kK = 14, kQ = 20, kS = 22, kW = 26, kX = 27, kY = 28, kZ = 29;
// The digit row starts at k1 = 30 and ends with 0 at 39, just below kReturn, so hid::k1 + 9 is the
// 0 key.
constexpr int k1 = 30, kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
constexpr int kApostrophe = 52, kF1 = 58, kF11 = 68, kF12 = 69;
constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
constexpr int kPad1 = 89, kPad5 = 93, kPad8 = 96, kPad0 = 98, kPadEnter = 88, kLeftShift = 225;
}  // namespace hid

// A usage missing from the map marks the test as failed but doesn't stop it: the default KeyInfo
// stands in, so the remaining cases of a table still run.
KeyInfo key(int usage) {
  const std::optional<KeyInfo> k = windowKeyOf(usage);
  EXPECT_TRUE(k.has_value()) << "usage " << usage;
  return k.value_or(KeyInfo{});
}

TEST(WindowKeyMap, GivesTheCodesThePcReported) {
  struct Case {
    int usage;
    KeyInfo expected;
  };
  // The scan code alone doesn't identify a key. The arrow Up and keypad 8 both carry 72 and differ
  // in kind and character, while Return and keypad Enter must come out equal in every field.
  const Case cases[] = {
      {hid::kUp, {72, KeyKind::Extended, 0}},        {hid::kPad8, {72, KeyKind::Keypad, '8'}},
      {hid::kLeft, {75, KeyKind::Extended, 0}},      {hid::kRight, {77, KeyKind::Extended, 0}},
      {hid::kDown, {80, KeyKind::Extended, 0}},      {hid::kPad5, {76, KeyKind::Keypad, '5'}},
      {hid::kHome, {71, KeyKind::Extended, 0}},      {hid::kEnd, {79, KeyKind::Extended, 0}},
      {hid::kPageUp, {73, KeyKind::Extended, 0}},    {hid::kPageDown, {81, KeyKind::Extended, 0}},
      {hid::kPad1, {79, KeyKind::Keypad, '1'}},      {hid::kPad0, {82, KeyKind::Keypad, '0'}},
      {hid::kInsert, {82, KeyKind::Extended, 0}},    {hid::kDelete, {83, KeyKind::Extended, 0}},
      {hid::kF1, {59, KeyKind::Extended, 0}},        {hid::kF11, {87, KeyKind::Extended, 0}},
      {hid::kF12, {88, KeyKind::Extended, 0}},       {hid::kEscape, {1, KeyKind::Fixed, 27}},
      {hid::kReturn, {28, KeyKind::Fixed, 13}},      {hid::kPadEnter, {28, KeyKind::Fixed, 13}},
      {hid::kBackspace, {14, KeyKind::Fixed, 8}},    {hid::kTab, {15, KeyKind::Fixed, 9}},
      {hid::kSpace, {57, KeyKind::Text, ' '}},       {hid::kLeftShift, {42, KeyKind::Modifier, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(key(c.usage), c.expected) << "usage " << c.usage;
  // Numbers outside the map must give an empty optional: a negative one, those just below kA = 4,
  // and ones far past the last key.
  for (int unknown : {-1, 0, 1, 3, 512, 100000}) EXPECT_FALSE(windowKeyOf(unknown)) << unknown;
}

TEST(WindowKeyMap, LettersAndDigitsAgreeWithTheScriptKeys) {
  for (int i = 0; i < 26; ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    const KeyInfo k = key(hid::kA + i);
    EXPECT_EQ(k.kind, KeyKind::Text) << name;
    EXPECT_EQ(k.ch, 'a' + i) << name;
    EXPECT_EQ(k.scan, keyByName(name)->scan) << name;
    // For letters the whole KeyInfo is compared, so a scripted key press and a real one can't
    // drift apart in kind or character. The digits below are held only to the same scan code.
    EXPECT_EQ(k, *keyByName(name)) << name << ": the script's key and the window's are one";
  }
  for (int i = 0; i < 10; ++i) {
    // The row runs 1 to 9 and then 0, so i = 9 needs its own case; '1' + 9 would be ':'.
    const std::string name(1, static_cast<char>(i == 9 ? '0' : '1' + i));
    EXPECT_EQ(key(hid::k1 + i).scan, keyByName(name)->scan) << name;
  }
}

class KeyTranslatorTest : public ::testing::Test {
 protected:
  // The key goes down before its text arrives, and the translator relies on that order to pair the
  // character with the key's scan code. A null text means that the system sent none.
  void press(int usage, const char* text = nullptr, KeyModifiers mods = {}) {
    translator.keyDown(kb, key(usage), mods);
    if (text) translator.text(kb, text);
  }
  void release(int usage) { translator.keyUp(kb, key(usage)); }
  // The expectation only records the failure and carries on, so the second check is needed to keep
  // front() and pop_front() off an empty buffer.
  BufferedKey next() {
    EXPECT_FALSE(kb.buffer.empty());
    if (kb.buffer.empty()) return {};
    BufferedKey k = kb.buffer.front();
    kb.buffer.pop_front();
    return k;
  }

  // The test framework builds a new fixture for each test, so no buffered key, latest code or held
  // key leaks from one test into the next.
  Keyboard kb;
  KeyTranslator translator;
};

TEST_F(KeyTranslatorTest, PrintableKeyReportsItsMakeCodeAtOnceAndBuffersTheTextThatFollows) {
  translator.keyDown(kb, key(hid::kK), {});
  EXPECT_EQ(kb.latestScan, 37);
  EXPECT_TRUE(kb.buffer.empty());
  translator.text(kb, "K");
  EXPECT_EQ(next(), (BufferedKey{'K', 37}));
  release(hid::kK);
  // A release reports the make code plus 128, here 165, and that code stays the latest until
  // another key event.
  EXPECT_EQ(kb.latestScan, 37 + 128);
}

TEST_F(KeyTranslatorTest, TextComesInCodePage437) {
  // One physical key is pressed three times with different texts: the character comes from the
  // text, as a single code page byte, and the scan code 40 from the key.
  press(hid::kApostrophe, "ä");
  press(hid::kApostrophe, "Ö");
  press(hid::kApostrophe, "ß");
  EXPECT_EQ(next(), (BufferedKey{0x84, 40}));
  EXPECT_EQ(next(), (BufferedKey{0x99, 40}));
  EXPECT_EQ(next(), (BufferedKey{0xE1, 40}));
}

TEST_F(KeyTranslatorTest, KeysWithFixedCharactersAndExtendedKeys) {
  struct Case {
    int usage;
    BufferedKey expected;
  };
  const Case cases[] = {
      {hid::kReturn, {13, 28}}, {hid::kEscape, {27, 1}}, {hid::kBackspace, {8, 14}}, {hid::kTab, {9, 15}},
      {hid::kUp, {0, 72}},      {hid::kPageDown, {0, 81}}, {hid::kDelete, {0, 83}},  {hid::kF1, {0, 59}},
  };
  for (const Case& c : cases) {
    press(c.usage);
    EXPECT_EQ(kb.latestScan, c.expected.scan);
    EXPECT_EQ(next(), c.expected) << "usage " << c.usage;
    EXPECT_TRUE(kb.buffer.empty());
  }
  press(hid::kUp);
  // take() hands out an extended key as a zero character followed by its scan code, and 72 is 'H'.
  // The explicit length 2 is needed because a plain literal would end at the zero.
  EXPECT_EQ(kb.take(), std::string("\0H", 2));
}

TEST_F(KeyTranslatorTest, KeypadGivesItsCodeWithOrWithoutNumLockAndItsDigitOnlyWithIt) {
  KeyModifiers numLock;
  numLock.numLock = true;
  press(hid::kPad8, "8", numLock);  // the system also sends the digit as text: not twice
  EXPECT_EQ(kb.latestScan, 72);
  EXPECT_EQ(next(), (BufferedKey{'8', 72}));
  EXPECT_TRUE(kb.buffer.empty());
  press(hid::kPad5);
  EXPECT_EQ(kb.latestScan, 76);
  // Without NumLock the same kind of key buffers character 0 with its scan code, as an extended
  // key does.
  EXPECT_EQ(next(), (BufferedKey{0, 76}));
}

TEST_F(KeyTranslatorTest, TypematicRepeatsReportTheMakeCodeAndBufferAgain) {
  press(hid::kSpace, " ");
  kb.latestScan = 0;  // so that the repeat shows it sets the code again
  press(hid::kSpace, " ");
  EXPECT_EQ(kb.latestScan, 57);
  EXPECT_EQ(kb.buffer.size(), 2u);
}

TEST_F(KeyTranslatorTest, CtrlAndAltCombinationsAreBufferedAsThePcDid) {
  KeyModifiers ctrl, alt;
  ctrl.ctrl = true;
  alt.alt = true;
  press(hid::kK, nullptr, ctrl);
  press(hid::kK, "k", alt);  // whatever text follows an Alt combination is not typed
  // Ctrl turns a letter into its place in the alphabet, so K gives 11; Alt gives character 0. Both
  // keep K's scan code 37.
  EXPECT_EQ(next(), (BufferedKey{11, 37}));
  EXPECT_EQ(next(), (BufferedKey{0, 37}));
  EXPECT_TRUE(kb.buffer.empty());
}

TEST_F(KeyTranslatorTest, ModifiersChangeOnlyTheLatestCode) {
  press(hid::kLeftShift);
  EXPECT_EQ(kb.latestScan, 42);
  EXPECT_TRUE(kb.buffer.empty());
  release(hid::kLeftShift);
  EXPECT_EQ(kb.latestScan, 42 + 128);
}

TEST_F(KeyTranslatorTest, TextWithoutAKeyIsBufferedWithoutTouchingTheLatestCode) {
  press(hid::kLeftShift);
  release(hid::kLeftShift);
  translator.text(kb, "ü");
  EXPECT_EQ(kb.latestScan, 42 + 128);
  // Both key events are over, so the text has no key to take a scan code from. The entry gets the
  // one keyForCharacter finds for the character, and the latest code stays at Shift's release.
  EXPECT_EQ(next(), (BufferedKey{0x81, keyForCharacter(0x81).scan}));
}

TEST_F(KeyTranslatorTest, SteeringLettersReportKeypadCodesAndKeepTheirLetters) {
  struct Case {
    int usage;
    char letter;
    uint8_t ownScan, padScan;
  };
  // The nine letters form a three by three block laid over the keypad: Q, W, E stand for 71 to 73,
  // A, S, D for 75 to 77 and Z, X, C for 79 to 81.
  const Case block[] = {
      {hid::kQ, 'q', 16, 71}, {hid::kW, 'w', 17, 72}, {hid::kE, 'e', 18, 73},
      {hid::kA, 'a', 30, 75}, {hid::kS, 's', 31, 76}, {hid::kD, 'd', 32, 77},
      {hid::kZ, 'z', 44, 79}, {hid::kX, 'x', 45, 80}, {hid::kC, 'c', 46, 81},
  };
  KeyTranslator plain(false);
  for (const Case& c : block) {
    const std::string text(1, c.letter);
    press(c.usage, text.c_str());
    EXPECT_EQ(kb.latestScan, c.padScan) << c.letter;
    // Only the latest code is moved to the keypad. The buffered entry keeps the letter's own scan
    // code, so W reports 72 but is typed as 'w' with 17.
    EXPECT_EQ(next(), (BufferedKey{static_cast<uint8_t>(c.letter), c.ownScan})) << c.letter;
    release(c.usage);
    EXPECT_EQ(kb.latestScan, c.padScan + 128) << c.letter;

    // This translator shares the keyboard with the fixture's. It gets no text, so it buffers
    // nothing, and next() in the following round still finds the right letter.
    plain.keyDown(kb, key(c.usage), {});
    EXPECT_EQ(kb.latestScan, c.ownScan) << c.letter << " without letter steering";
  }
  press(hid::kY, "y");  // the top-row key beside T steers nothing
  EXPECT_EQ(kb.latestScan, 21);
}

}  // namespace
}  // namespace kliv
