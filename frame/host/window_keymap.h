// How the physical keys of the window's keyboard reach the emulated one: each key's XT set-1 make
// code and where its character comes from. Keys are named by their position (SDL scancodes, the
// USB HID usage numbers), so the codes match the keyboard layout a PC would have reported.
#pragma once

#include <cstdint>
#include <optional>

namespace kliv {

enum class KeyKind : uint8_t {
  Text,      // the character comes from the window's text input (layout, Shift, umlauts)
  Fixed,     // always the same character (Esc 27, Return 13, Backspace 8, Tab 9, keypad + - * /)
  Extended,  // character 0 and the scan code (cursor block, Insert, Delete, F1..F12)
  Keypad,    // its digit with NumLock on, otherwise extended; the same scan code either way
  Modifier,  // changes only the latest scan code (Shift, Ctrl, Alt, the lock keys)
};

struct WindowKey {
  uint8_t scan = 0;  // make code; release is scan + 128
  KeyKind kind = KeyKind::Modifier;
  uint8_t ch = 0;    // Fixed and Keypad: the character; Text: the unshifted US character
  bool operator==(const WindowKey&) const = default;
};

// The key at an SDL scancode; nullopt for keys the emulated keyboard does not have.
std::optional<WindowKey> windowKeyOf(int sdlScancode);

}  // namespace kliv
