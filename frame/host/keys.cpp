/*
 * Answers two questions from constant tables: which key has a given name, and which key gives a
 * given character. The first searches the named keys only; the second tries the named keys outside
 * the keypad, then the table of further characters, and falls back to scan code 0. Both searches
 * take the first match, so the order of the tables and of the two searches is part of the result.
 */
#include "frame/host/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace kliv {
namespace {

// Scan codes are not unique here: "Up" and "KP8" are both 72 and differ only in their character, 0
// against '8'.
struct NamedKey {
  std::string_view name;
  KeyInfo key;
};

// Set-1 make codes. The keypad and the grey cursor block share 71..81 (keypad 5 is 76), as the
// programs read them; the keypad gives its digits, the grey keys are extended (character 0).
// KPEnter reports the Return code, as the prefixed code would reach a plain port reader.
constexpr std::array kNamedKeys{
    NamedKey{"A", {30, 'a'}},      NamedKey{"B", {48, 'b'}},      NamedKey{"C", {46, 'c'}},
    NamedKey{"D", {32, 'd'}},      NamedKey{"E", {18, 'e'}},      NamedKey{"F", {33, 'f'}},
    NamedKey{"G", {34, 'g'}},      NamedKey{"H", {35, 'h'}},      NamedKey{"I", {23, 'i'}},
    NamedKey{"J", {36, 'j'}},      NamedKey{"K", {37, 'k'}},      NamedKey{"L", {38, 'l'}},
    NamedKey{"M", {50, 'm'}},      NamedKey{"N", {49, 'n'}},      NamedKey{"O", {24, 'o'}},
    NamedKey{"P", {25, 'p'}},      NamedKey{"Q", {16, 'q'}},      NamedKey{"R", {19, 'r'}},
    NamedKey{"S", {31, 's'}},      NamedKey{"T", {20, 't'}},      NamedKey{"U", {22, 'u'}},
    NamedKey{"V", {47, 'v'}},      NamedKey{"W", {17, 'w'}},      NamedKey{"X", {45, 'x'}},
    NamedKey{"Y", {21, 'y'}},      NamedKey{"Z", {44, 'z'}},
    NamedKey{"1", {2, '1'}},       NamedKey{"2", {3, '2'}},       NamedKey{"3", {4, '3'}},
    NamedKey{"4", {5, '4'}},       NamedKey{"5", {6, '5'}},       NamedKey{"6", {7, '6'}},
    NamedKey{"7", {8, '7'}},       NamedKey{"8", {9, '8'}},       NamedKey{"9", {10, '9'}},
    NamedKey{"0", {11, '0'}},
    NamedKey{"Space", {57, ' '}},  NamedKey{"Return", {28, 13}},  NamedKey{"Escape", {1, 27}},
    NamedKey{"Plus", {13, '+'}},   NamedKey{"Minus", {12, '-'}},  NamedKey{"Backspace", {14, 8}},
    NamedKey{"Tab", {15, 9}},
    NamedKey{"KP0", {82, '0'}},    NamedKey{"KP1", {79, '1'}},    NamedKey{"KP2", {80, '2'}},
    NamedKey{"KP3", {81, '3'}},    NamedKey{"KP4", {75, '4'}},    NamedKey{"KP5", {76, '5'}},
    NamedKey{"KP6", {77, '6'}},    NamedKey{"KP7", {71, '7'}},    NamedKey{"KP8", {72, '8'}},
    NamedKey{"KP9", {73, '9'}},    NamedKey{"KPPlus", {78, '+'}}, NamedKey{"KPMinus", {74, '-'}},
    NamedKey{"KPEnter", {28, 13}},
    NamedKey{"Up", {72, 0}},       NamedKey{"Down", {80, 0}},     NamedKey{"Left", {75, 0}},
    NamedKey{"Right", {77, 0}},    NamedKey{"Home", {71, 0}},     NamedKey{"End", {79, 0}},
    NamedKey{"PageUp", {73, 0}},   NamedKey{"PageDown", {81, 0}},
    NamedKey{"F1", {59, 0}},       NamedKey{"F2", {60, 0}},       NamedKey{"F3", {61, 0}},
    NamedKey{"F4", {62, 0}},       NamedKey{"F5", {63, 0}},       NamedKey{"F6", {64, 0}},
    NamedKey{"F7", {65, 0}},       NamedKey{"F8", {66, 0}},       NamedKey{"F9", {67, 0}},
    NamedKey{"F10", {68, 0}},      NamedKey{"F11", {87, 0}},      NamedKey{"F12", {88, 0}},
};

// Characters beyond the named keys: punctuation (both levels of its key) and the German letters.
struct CharacterKey {
  uint8_t ch;
  uint8_t scan;
};
// Several characters may share a scan code, as '[', '{', 0x81 and 0x9A do with 26, but each
// character stands here once. The array takes its length from the entries, so one can be added
// without adjusting a count.
constexpr std::array kCharacterKeys{
    CharacterKey{'!', 2},   CharacterKey{'@', 3},   CharacterKey{'#', 4},   CharacterKey{'$', 5},
    CharacterKey{'%', 6},   CharacterKey{'^', 7},   CharacterKey{'&', 8},   CharacterKey{'*', 9},
    CharacterKey{'(', 10},  CharacterKey{')', 11},  CharacterKey{'_', 12},  CharacterKey{'=', 13},
    CharacterKey{'[', 26},  CharacterKey{'{', 26},  CharacterKey{']', 27},  CharacterKey{'}', 27},
    CharacterKey{';', 39},  CharacterKey{':', 39},  CharacterKey{'\'', 40}, CharacterKey{'"', 40},
    CharacterKey{'`', 41},  CharacterKey{'~', 41},  CharacterKey{'\\', 43}, CharacterKey{'|', 43},
    CharacterKey{',', 51},  CharacterKey{'<', 51},  CharacterKey{'.', 52},  CharacterKey{'>', 52},
    CharacterKey{'/', 53},  CharacterKey{'?', 53},
    CharacterKey{0x81, 26}, CharacterKey{0x9A, 26},  // ü Ü
    CharacterKey{0x94, 39}, CharacterKey{0x99, 39},  // ö Ö
    CharacterKey{0x84, 40}, CharacterKey{0x8E, 40},  // ä Ä
    CharacterKey{0xE1, 12},                          // ß
};

// Compares whole names, so "KP" does not find "KP0". The casts are needed because toupper is
// undefined for negative values, which a plain char above 127 can have.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<KeyInfo> keyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (sameName(k.name, name)) return k.key;
  return std::nullopt;
}

// Control characters are found through the named keys as well: 13 gives Return with scan code 28,
// 27 gives Escape with 1.
KeyInfo keyForCharacter(uint8_t ch) {
  // Folded for the search only; the result carries ch itself. 'Q' is looked up as 'q' and comes
  // back as {16, 'Q'}.
  const uint8_t lower = (ch >= 'A' && ch <= 'Z') ? static_cast<uint8_t>(ch - 'A' + 'a') : ch;
  // The main block first: a digit or '+' comes from the key row, not from the keypad.
  for (const NamedKey& k : kNamedKeys) {
    // The test relies on the spelling of the names, so a key outside the keypad must not get a
    // name starting with "KP". Skipping loses no character: each one the keypad gives is also on a
    // main key, so '7' comes with 8 instead of 71.
    if (k.name.starts_with("KP")) continue;
    // Extended keys hold 0 for "no character". Without the first test, character 0 would match
    // "Up" and return scan code 72.
    if (k.key.ch != 0 && k.key.ch == lower) return {k.key.scan, ch};
  }
  // Compared without folding, which covers A to Z only; that is why both cases of an umlaut have
  // their own entry.
  for (const CharacterKey& k : kCharacterKeys)
    if (k.ch == ch) return {k.scan, ch};
  return {0, ch};
}

}  // namespace kliv
