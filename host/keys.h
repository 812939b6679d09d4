// The keys of the emulated keyboard, one table for every host: their names (as input scripts spell
// them and the window's key map refers to them), their XT set-1 make codes, and where the
// character each types comes from. Letters and punctuation sit where a US keyboard has them, the
// umlauts and ß where a German one does; the programs test only the keypad, space, Esc and Return
// codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kliv {

enum class KeyKind : uint8_t {
  Text,      // types a character that depends on the layout and Shift (letters, digits, space)
  Fixed,     // always the same character (Esc 27, Return 13, Backspace 8, Tab 9, keypad + - * /)
  Extended,  // character 0 and the scan code (cursor block, Insert, Delete, F1..F12)
  Keypad,    // its digit with NumLock on, otherwise extended; the same scan code either way
  Modifier,  // changes only the latest scan code (Shift, Ctrl, Alt, the lock keys)
};

struct KeyInfo {
  uint8_t scan = 0;  // make code; the release code is scan + 128
  KeyKind kind = KeyKind::Modifier;
  // Fixed and Keypad: the character (NumLock on); Text: the character it types, unshifted for a
  // key looked up by name; 0 for Extended and Modifier keys.
  uint8_t ch = 0;
  bool operator==(const KeyInfo&) const = default;
};

// "A".."Z", "0".."9", "Space", "Return", "Escape", "Plus", "Minus", "Backspace", "Tab",
// "KP0".."KP9", "KPPlus", "KPMinus", "KPEnter", "Up", "Down", "Left", "Right", "Home", "End",
// "PageUp", "PageDown", "F1".."F12", and the rest of a PC keyboard (see key_table.h); letter case
// of the name does not matter. A letter key gives its lower-case letter.
std::optional<KeyInfo> keyByName(std::string_view name);

// The key that carries a code page 437 character, typing exactly that character (upper-case
// letters and shifted punctuation on their key's scan code). A character no key carries comes
// with scan code 0, as the BIOS buffers a character entered through Alt and the keypad.
KeyInfo keyForCharacter(uint8_t cp437);

// The table's name of a key (the first with its make code and kind), "" for none.
std::string_view keyName(const KeyInfo& key);

}  // namespace kliv
