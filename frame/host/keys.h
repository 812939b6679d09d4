// The keys a host can press on the emulated keyboard: their names (as input scripts spell them),
// their XT set-1 make codes and the code page 437 character each gives unshifted, NumLock on.
// Letters and punctuation sit where a US keyboard has them, the umlauts and ß where a German one
// does; the programs test only the keypad, space, Esc and Return codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kliv {

struct KeyInfo {
  uint8_t scan = 0;  // make code; the release code is scan + 128
  uint8_t ch = 0;    // code page 437 character, 0 for an extended key
  bool operator==(const KeyInfo&) const = default;
};

// "A".."Z", "0".."9", "Space", "Return", "Escape", "Plus", "Minus", "Backspace", "Tab",
// "KP0".."KP9", "KPPlus", "KPMinus", "KPEnter", "Up", "Down", "Left", "Right", "Home", "End",
// "PageUp", "PageDown", "F1".."F12"; letter case of the name does not matter. A letter key gives
// its lower-case letter.
std::optional<KeyInfo> keyByName(std::string_view name);

// The key that carries a code page 437 character, giving exactly that character (upper-case
// letters and shifted punctuation on their key's scan code). A character no key carries comes
// with scan code 0, as the BIOS buffers a character entered through Alt and the keypad.
KeyInfo keyForCharacter(uint8_t cp437);

}  // namespace kliv
