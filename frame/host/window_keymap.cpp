/*
 * Translates SDL scancodes, which name a key by its position and not by the layout, into the PC
 * scan code, kind and character of that key. The pairs are listed in readable form in kEntries,
 * and the compiler spreads them into kTable, an array indexed by SDL scancode, so a lookup at run
 * time is one bounds check and one array access. The kind tells the code that handles key events
 * where the key's character comes from.
 */
#include "frame/host/window_keymap.h"

#include <SDL.h>

#include <array>

namespace kliv {
namespace {

// One row of the list below, local to this file and unrelated to the enum Entry of
// frame/control.h.
struct Entry {
  SDL_Scancode sdl;
  WindowKey key;
};

// For keys whose typed character depends on layout and Shift and therefore arrives as text input;
// ch is only the character of the plain, unshifted key.
constexpr WindowKey text(uint8_t scan, char ch) { return {scan, KeyKind::Text, static_cast<uint8_t>(ch)}; }
// For keys that give the same character under any layout: Return, Escape, Backspace, Tab and the
// keypad's operators and Enter. Some share a scan code with a main key, as keypad '/' does with
// 53.
constexpr WindowKey fixed(uint8_t scan, uint8_t ch) { return {scan, KeyKind::Fixed, ch}; }
// Character 0 marks a key without one. The function keys use this kind too, not just the grey
// cursor block.
constexpr WindowKey extended(uint8_t scan) { return {scan, KeyKind::Extended, 0}; }
// ch is the character with NumLock on. The kind is what tells keypad 8 from the grey Up key, as
// both report 72.
constexpr WindowKey keypad(uint8_t scan, char ch) { return {scan, KeyKind::Keypad, static_cast<uint8_t>(ch)}; }
// Left and right Ctrl both report 29 and both Alt keys 56, while the two Shift keys stay distinct
// with 42 and 54.
constexpr WindowKey modifier(uint8_t scan) { return {scan, KeyKind::Modifier, 0}; }

// The grey cursor block shares 71..83 with the keypad, as a port reader without the E0 prefix
// sees it; the grey keys are always extended, the keypad follows NumLock.
constexpr std::array kEntries{
    Entry{SDL_SCANCODE_A, text(30, 'a')},  Entry{SDL_SCANCODE_B, text(48, 'b')},
    Entry{SDL_SCANCODE_C, text(46, 'c')},  Entry{SDL_SCANCODE_D, text(32, 'd')},
    Entry{SDL_SCANCODE_E, text(18, 'e')},  Entry{SDL_SCANCODE_F, text(33, 'f')},
    Entry{SDL_SCANCODE_G, text(34, 'g')},  Entry{SDL_SCANCODE_H, text(35, 'h')},
    Entry{SDL_SCANCODE_I, text(23, 'i')},  Entry{SDL_SCANCODE_J, text(36, 'j')},
    Entry{SDL_SCANCODE_K, text(37, 'k')},  Entry{SDL_SCANCODE_L, text(38, 'l')},
    Entry{SDL_SCANCODE_M, text(50, 'm')},  Entry{SDL_SCANCODE_N, text(49, 'n')},
    Entry{SDL_SCANCODE_O, text(24, 'o')},  Entry{SDL_SCANCODE_P, text(25, 'p')},
    Entry{SDL_SCANCODE_Q, text(16, 'q')},  Entry{SDL_SCANCODE_R, text(19, 'r')},
    Entry{SDL_SCANCODE_S, text(31, 's')},  Entry{SDL_SCANCODE_T, text(20, 't')},
    Entry{SDL_SCANCODE_U, text(22, 'u')},  Entry{SDL_SCANCODE_V, text(47, 'v')},
    Entry{SDL_SCANCODE_W, text(17, 'w')},  Entry{SDL_SCANCODE_X, text(45, 'x')},
    Entry{SDL_SCANCODE_Y, text(21, 'y')},  Entry{SDL_SCANCODE_Z, text(44, 'z')},

    Entry{SDL_SCANCODE_1, text(2, '1')},   Entry{SDL_SCANCODE_2, text(3, '2')},
    Entry{SDL_SCANCODE_3, text(4, '3')},   Entry{SDL_SCANCODE_4, text(5, '4')},
    Entry{SDL_SCANCODE_5, text(6, '5')},   Entry{SDL_SCANCODE_6, text(7, '6')},
    Entry{SDL_SCANCODE_7, text(8, '7')},   Entry{SDL_SCANCODE_8, text(9, '8')},
    Entry{SDL_SCANCODE_9, text(10, '9')},  Entry{SDL_SCANCODE_0, text(11, '0')},

    Entry{SDL_SCANCODE_RETURN, fixed(28, 13)},   Entry{SDL_SCANCODE_ESCAPE, fixed(1, 27)},
    Entry{SDL_SCANCODE_BACKSPACE, fixed(14, 8)}, Entry{SDL_SCANCODE_TAB, fixed(15, 9)},
    Entry{SDL_SCANCODE_SPACE, text(57, ' ')},

    Entry{SDL_SCANCODE_MINUS, text(12, '-')},        Entry{SDL_SCANCODE_EQUALS, text(13, '=')},
    Entry{SDL_SCANCODE_LEFTBRACKET, text(26, '[')},  Entry{SDL_SCANCODE_RIGHTBRACKET, text(27, ']')},
    Entry{SDL_SCANCODE_BACKSLASH, text(43, '\\')},   Entry{SDL_SCANCODE_NONUSHASH, text(43, '#')},
    Entry{SDL_SCANCODE_SEMICOLON, text(39, ';')},    Entry{SDL_SCANCODE_APOSTROPHE, text(40, '\'')},
    Entry{SDL_SCANCODE_GRAVE, text(41, '`')},        Entry{SDL_SCANCODE_COMMA, text(51, ',')},
    Entry{SDL_SCANCODE_PERIOD, text(52, '.')},       Entry{SDL_SCANCODE_SLASH, text(53, '/')},
    Entry{SDL_SCANCODE_NONUSBACKSLASH, text(86, '<')},

    Entry{SDL_SCANCODE_F1, extended(59)},  Entry{SDL_SCANCODE_F2, extended(60)},
    Entry{SDL_SCANCODE_F3, extended(61)},  Entry{SDL_SCANCODE_F4, extended(62)},
    Entry{SDL_SCANCODE_F5, extended(63)},  Entry{SDL_SCANCODE_F6, extended(64)},
    Entry{SDL_SCANCODE_F7, extended(65)},  Entry{SDL_SCANCODE_F8, extended(66)},
    Entry{SDL_SCANCODE_F9, extended(67)},  Entry{SDL_SCANCODE_F10, extended(68)},
    Entry{SDL_SCANCODE_F11, extended(87)}, Entry{SDL_SCANCODE_F12, extended(88)},

    Entry{SDL_SCANCODE_HOME, extended(71)},     Entry{SDL_SCANCODE_UP, extended(72)},
    Entry{SDL_SCANCODE_PAGEUP, extended(73)},   Entry{SDL_SCANCODE_LEFT, extended(75)},
    Entry{SDL_SCANCODE_RIGHT, extended(77)},    Entry{SDL_SCANCODE_END, extended(79)},
    Entry{SDL_SCANCODE_DOWN, extended(80)},     Entry{SDL_SCANCODE_PAGEDOWN, extended(81)},
    Entry{SDL_SCANCODE_INSERT, extended(82)},   Entry{SDL_SCANCODE_DELETE, extended(83)},

    Entry{SDL_SCANCODE_KP_7, keypad(71, '7')},  Entry{SDL_SCANCODE_KP_8, keypad(72, '8')},
    Entry{SDL_SCANCODE_KP_9, keypad(73, '9')},  Entry{SDL_SCANCODE_KP_4, keypad(75, '4')},
    Entry{SDL_SCANCODE_KP_5, keypad(76, '5')},  Entry{SDL_SCANCODE_KP_6, keypad(77, '6')},
    Entry{SDL_SCANCODE_KP_1, keypad(79, '1')},  Entry{SDL_SCANCODE_KP_2, keypad(80, '2')},
    Entry{SDL_SCANCODE_KP_3, keypad(81, '3')},  Entry{SDL_SCANCODE_KP_0, keypad(82, '0')},
    Entry{SDL_SCANCODE_KP_PERIOD, keypad(83, '.')},
    Entry{SDL_SCANCODE_KP_MINUS, fixed(74, '-')},   Entry{SDL_SCANCODE_KP_PLUS, fixed(78, '+')},
    Entry{SDL_SCANCODE_KP_MULTIPLY, fixed(55, '*')}, Entry{SDL_SCANCODE_KP_DIVIDE, fixed(53, '/')},
    Entry{SDL_SCANCODE_KP_ENTER, fixed(28, 13)},

    Entry{SDL_SCANCODE_LSHIFT, modifier(42)},   Entry{SDL_SCANCODE_RSHIFT, modifier(54)},
    Entry{SDL_SCANCODE_LCTRL, modifier(29)},    Entry{SDL_SCANCODE_RCTRL, modifier(29)},
    Entry{SDL_SCANCODE_LALT, modifier(56)},     Entry{SDL_SCANCODE_RALT, modifier(56)},
    Entry{SDL_SCANCODE_LGUI, modifier(91)},     Entry{SDL_SCANCODE_RGUI, modifier(92)},
    Entry{SDL_SCANCODE_APPLICATION, modifier(93)},
    Entry{SDL_SCANCODE_CAPSLOCK, modifier(58)}, Entry{SDL_SCANCODE_NUMLOCKCLEAR, modifier(69)},
    Entry{SDL_SCANCODE_SCROLLLOCK, modifier(70)},
};

// Evaluated by the compiler for kTable, so an entry with an index outside the array would stop the
// build instead of writing past its end.
constexpr std::array<WindowKey, SDL_NUM_SCANCODES> buildTable() {
  std::array<WindowKey, SDL_NUM_SCANCODES> t{};
  // The order of kEntries does not matter as long as each SDL scancode is listed once; with a
  // duplicate the later entry would win. SDL_SCANCODE_A is 4, so slot 4 receives scan code 30 with
  // 'a'.
  for (const Entry& e : kEntries) t[e.sdl] = e.key;
  return t;
}

constexpr auto kTable = buildTable();

}  // namespace

// Takes any int: values outside SDL's range and keys without an entry, such as F13, both give
// nullopt. SDL_SCANCODE_UP gives scan code 72, kind Extended, character 0.
std::optional<WindowKey> windowKeyOf(int sdlScancode) {
  // Has to come before the table access, which does no check of its own.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return std::nullopt;
  const WindowKey& k = kTable[static_cast<std::size_t>(sdlScancode)];
  // Scan code 0 is the mark of a slot that no entry filled, so an entry must not use 0 as its scan
  // code or its key would be lost here.
  if (k.scan == 0) return std::nullopt;
  return k;
}

}  // namespace kliv
