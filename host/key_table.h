// The one table of the emulated keyboard's keys, by name, and the characters their shifted levels
// type. Input scripts press keys by these names; the window's key map names a physical key by
// them, so both hosts deliver the same codes for the same key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/keys.h"

namespace kliv {

struct NamedKey {
  std::string_view name;
  KeyInfo key;
};

namespace key_table {

constexpr KeyInfo text(uint8_t scan, char ch) { return {scan, KeyKind::Text, static_cast<uint8_t>(ch)}; }
constexpr KeyInfo fixed(uint8_t scan, uint8_t ch) { return {scan, KeyKind::Fixed, ch}; }
constexpr KeyInfo extended(uint8_t scan) { return {scan, KeyKind::Extended, 0}; }
constexpr KeyInfo keypad(uint8_t scan, char ch) { return {scan, KeyKind::Keypad, static_cast<uint8_t>(ch)}; }
constexpr KeyInfo modifier(uint8_t scan) { return {scan, KeyKind::Modifier, 0}; }

}  // namespace key_table

// Set-1 make codes. The keypad and the grey cursor block share 71..83 (keypad 5 is 76), as a port
// reader without the E0 prefix sees them; the keypad follows NumLock, the grey keys are always
// extended. KPEnter reports the Return code, as the prefixed code would reach a plain port reader.
// "Plus" is the US key of = and +, and a script's press of it types its +.
inline constexpr std::array kNamedKeys{
    NamedKey{"A", key_table::text(30, 'a')},   NamedKey{"B", key_table::text(48, 'b')},
    NamedKey{"C", key_table::text(46, 'c')},   NamedKey{"D", key_table::text(32, 'd')},
    NamedKey{"E", key_table::text(18, 'e')},   NamedKey{"F", key_table::text(33, 'f')},
    NamedKey{"G", key_table::text(34, 'g')},   NamedKey{"H", key_table::text(35, 'h')},
    NamedKey{"I", key_table::text(23, 'i')},   NamedKey{"J", key_table::text(36, 'j')},
    NamedKey{"K", key_table::text(37, 'k')},   NamedKey{"L", key_table::text(38, 'l')},
    NamedKey{"M", key_table::text(50, 'm')},   NamedKey{"N", key_table::text(49, 'n')},
    NamedKey{"O", key_table::text(24, 'o')},   NamedKey{"P", key_table::text(25, 'p')},
    NamedKey{"Q", key_table::text(16, 'q')},   NamedKey{"R", key_table::text(19, 'r')},
    NamedKey{"S", key_table::text(31, 's')},   NamedKey{"T", key_table::text(20, 't')},
    NamedKey{"U", key_table::text(22, 'u')},   NamedKey{"V", key_table::text(47, 'v')},
    NamedKey{"W", key_table::text(17, 'w')},   NamedKey{"X", key_table::text(45, 'x')},
    NamedKey{"Y", key_table::text(21, 'y')},   NamedKey{"Z", key_table::text(44, 'z')},

    NamedKey{"1", key_table::text(2, '1')},    NamedKey{"2", key_table::text(3, '2')},
    NamedKey{"3", key_table::text(4, '3')},    NamedKey{"4", key_table::text(5, '4')},
    NamedKey{"5", key_table::text(6, '5')},    NamedKey{"6", key_table::text(7, '6')},
    NamedKey{"7", key_table::text(8, '7')},    NamedKey{"8", key_table::text(9, '8')},
    NamedKey{"9", key_table::text(10, '9')},   NamedKey{"0", key_table::text(11, '0')},

    NamedKey{"Space", key_table::text(57, ' ')},
    NamedKey{"Return", key_table::fixed(28, 13)},     NamedKey{"Escape", key_table::fixed(1, 27)},
    NamedKey{"Backspace", key_table::fixed(14, 8)},   NamedKey{"Tab", key_table::fixed(15, 9)},
    NamedKey{"Plus", key_table::text(13, '+')},       NamedKey{"Minus", key_table::text(12, '-')},
    NamedKey{"LeftBracket", key_table::text(26, '[')}, NamedKey{"RightBracket", key_table::text(27, ']')},
    NamedKey{"Backslash", key_table::text(43, '\\')}, NamedKey{"NonUSHash", key_table::text(43, '#')},
    NamedKey{"Semicolon", key_table::text(39, ';')},  NamedKey{"Apostrophe", key_table::text(40, '\'')},
    NamedKey{"Grave", key_table::text(41, '`')},      NamedKey{"Comma", key_table::text(51, ',')},
    NamedKey{"Period", key_table::text(52, '.')},     NamedKey{"Slash", key_table::text(53, '/')},
    NamedKey{"NonUSBackslash", key_table::text(86, '<')},

    NamedKey{"KP0", key_table::keypad(82, '0')},      NamedKey{"KP1", key_table::keypad(79, '1')},
    NamedKey{"KP2", key_table::keypad(80, '2')},      NamedKey{"KP3", key_table::keypad(81, '3')},
    NamedKey{"KP4", key_table::keypad(75, '4')},      NamedKey{"KP5", key_table::keypad(76, '5')},
    NamedKey{"KP6", key_table::keypad(77, '6')},      NamedKey{"KP7", key_table::keypad(71, '7')},
    NamedKey{"KP8", key_table::keypad(72, '8')},      NamedKey{"KP9", key_table::keypad(73, '9')},
    NamedKey{"KPPeriod", key_table::keypad(83, '.')},
    NamedKey{"KPPlus", key_table::fixed(78, '+')},    NamedKey{"KPMinus", key_table::fixed(74, '-')},
    NamedKey{"KPMultiply", key_table::fixed(55, '*')}, NamedKey{"KPDivide", key_table::fixed(53, '/')},
    NamedKey{"KPEnter", key_table::fixed(28, 13)},

    NamedKey{"Up", key_table::extended(72)},          NamedKey{"Down", key_table::extended(80)},
    NamedKey{"Left", key_table::extended(75)},        NamedKey{"Right", key_table::extended(77)},
    NamedKey{"Home", key_table::extended(71)},        NamedKey{"End", key_table::extended(79)},
    NamedKey{"PageUp", key_table::extended(73)},      NamedKey{"PageDown", key_table::extended(81)},
    NamedKey{"Insert", key_table::extended(82)},      NamedKey{"Delete", key_table::extended(83)},

    NamedKey{"F1", key_table::extended(59)},          NamedKey{"F2", key_table::extended(60)},
    NamedKey{"F3", key_table::extended(61)},          NamedKey{"F4", key_table::extended(62)},
    NamedKey{"F5", key_table::extended(63)},          NamedKey{"F6", key_table::extended(64)},
    NamedKey{"F7", key_table::extended(65)},          NamedKey{"F8", key_table::extended(66)},
    NamedKey{"F9", key_table::extended(67)},          NamedKey{"F10", key_table::extended(68)},
    NamedKey{"F11", key_table::extended(87)},         NamedKey{"F12", key_table::extended(88)},

    NamedKey{"LeftShift", key_table::modifier(42)},   NamedKey{"RightShift", key_table::modifier(54)},
    NamedKey{"LeftCtrl", key_table::modifier(29)},    NamedKey{"RightCtrl", key_table::modifier(29)},
    NamedKey{"LeftAlt", key_table::modifier(56)},     NamedKey{"RightAlt", key_table::modifier(56)},
    NamedKey{"LeftWindows", key_table::modifier(91)}, NamedKey{"RightWindows", key_table::modifier(92)},
    NamedKey{"Menu", key_table::modifier(93)},        NamedKey{"CapsLock", key_table::modifier(58)},
    NamedKey{"NumLock", key_table::modifier(69)},     NamedKey{"ScrollLock", key_table::modifier(70)},
};

// Characters on a key's shifted level, and the German letters, with the key that types them.
struct CharacterKey {
  uint8_t ch;
  uint8_t scan;
};
inline constexpr std::array kCharacterKeys{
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

// The key of an exact name, for tables built at compile time: a name the table lacks does not
// compile.
consteval KeyInfo namedKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return k.key;
  throw "no key of that name in kNamedKeys";
}

}  // namespace kliv
