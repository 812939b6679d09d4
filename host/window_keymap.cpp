/*
 * Turns an SDL scancode into the key data the emulated keyboard works with. Pairs of scancode and
 * key name are written as a list, the names are looked up while compiling, and the list is spread
 * into an array indexed by scancode, so a lookup at run time is a range check and one array read.
 * The tables are constants, so there is no set-up call to make and no order to keep. The window's
 * own keys, such as F11, are listed as well: WindowInput::key takes them out before it asks here.
 */
#include "host/window_keymap.h"

#include <SDL.h>

#include <array>

#include "host/key_table.h"

namespace kliv {
namespace {

struct Entry {
  SDL_Scancode sdl;
  KeyInfo key;
};

// Being consteval, the name lookup has to finish during compilation: a call that cannot be
// evaluated as a constant stops the build instead of failing in play. A new key needs just one
// more entry below, since std::array deduces its length from the list.
consteval Entry key(SDL_Scancode sdl, std::string_view name) { return {sdl, namedKey(name)}; }

// Two physical keys may share a name (both Ctrl keys report 29); the equals key of a US keyboard
// is the table's "Plus".
constexpr std::array kEntries{
    key(SDL_SCANCODE_A, "A"), key(SDL_SCANCODE_B, "B"), key(SDL_SCANCODE_C, "C"), key(SDL_SCANCODE_D, "D"),
    key(SDL_SCANCODE_E, "E"), key(SDL_SCANCODE_F, "F"), key(SDL_SCANCODE_G, "G"), key(SDL_SCANCODE_H, "H"),
    key(SDL_SCANCODE_I, "I"), key(SDL_SCANCODE_J, "J"), key(SDL_SCANCODE_K, "K"), key(SDL_SCANCODE_L, "L"),
    key(SDL_SCANCODE_M, "M"), key(SDL_SCANCODE_N, "N"), key(SDL_SCANCODE_O, "O"), key(SDL_SCANCODE_P, "P"),
    key(SDL_SCANCODE_Q, "Q"), key(SDL_SCANCODE_R, "R"), key(SDL_SCANCODE_S, "S"), key(SDL_SCANCODE_T, "T"),
    key(SDL_SCANCODE_U, "U"), key(SDL_SCANCODE_V, "V"), key(SDL_SCANCODE_W, "W"), key(SDL_SCANCODE_X, "X"),
    key(SDL_SCANCODE_Y, "Y"), key(SDL_SCANCODE_Z, "Z"),

    key(SDL_SCANCODE_1, "1"), key(SDL_SCANCODE_2, "2"), key(SDL_SCANCODE_3, "3"), key(SDL_SCANCODE_4, "4"),
    key(SDL_SCANCODE_5, "5"), key(SDL_SCANCODE_6, "6"), key(SDL_SCANCODE_7, "7"), key(SDL_SCANCODE_8, "8"),
    key(SDL_SCANCODE_9, "9"), key(SDL_SCANCODE_0, "0"),

    key(SDL_SCANCODE_RETURN, "Return"),       key(SDL_SCANCODE_ESCAPE, "Escape"),
    key(SDL_SCANCODE_BACKSPACE, "Backspace"), key(SDL_SCANCODE_TAB, "Tab"),
    key(SDL_SCANCODE_SPACE, "Space"),

    key(SDL_SCANCODE_MINUS, "Minus"),              key(SDL_SCANCODE_EQUALS, "Plus"),
    key(SDL_SCANCODE_LEFTBRACKET, "LeftBracket"),  key(SDL_SCANCODE_RIGHTBRACKET, "RightBracket"),
    key(SDL_SCANCODE_BACKSLASH, "Backslash"),      key(SDL_SCANCODE_NONUSHASH, "NonUSHash"),
    key(SDL_SCANCODE_SEMICOLON, "Semicolon"),      key(SDL_SCANCODE_APOSTROPHE, "Apostrophe"),
    key(SDL_SCANCODE_GRAVE, "Grave"),              key(SDL_SCANCODE_COMMA, "Comma"),
    key(SDL_SCANCODE_PERIOD, "Period"),            key(SDL_SCANCODE_SLASH, "Slash"),
    key(SDL_SCANCODE_NONUSBACKSLASH, "NonUSBackslash"),

    key(SDL_SCANCODE_F1, "F1"),   key(SDL_SCANCODE_F2, "F2"),   key(SDL_SCANCODE_F3, "F3"),
    key(SDL_SCANCODE_F4, "F4"),   key(SDL_SCANCODE_F5, "F5"),   key(SDL_SCANCODE_F6, "F6"),
    key(SDL_SCANCODE_F7, "F7"),   key(SDL_SCANCODE_F8, "F8"),   key(SDL_SCANCODE_F9, "F9"),
    key(SDL_SCANCODE_F10, "F10"), key(SDL_SCANCODE_F11, "F11"), key(SDL_SCANCODE_F12, "F12"),

    key(SDL_SCANCODE_HOME, "Home"),     key(SDL_SCANCODE_UP, "Up"),         key(SDL_SCANCODE_PAGEUP, "PageUp"),
    key(SDL_SCANCODE_LEFT, "Left"),     key(SDL_SCANCODE_RIGHT, "Right"),   key(SDL_SCANCODE_END, "End"),
    key(SDL_SCANCODE_DOWN, "Down"),     key(SDL_SCANCODE_PAGEDOWN, "PageDown"),
    key(SDL_SCANCODE_INSERT, "Insert"), key(SDL_SCANCODE_DELETE, "Delete"),

    key(SDL_SCANCODE_KP_7, "KP7"), key(SDL_SCANCODE_KP_8, "KP8"), key(SDL_SCANCODE_KP_9, "KP9"),
    key(SDL_SCANCODE_KP_4, "KP4"), key(SDL_SCANCODE_KP_5, "KP5"), key(SDL_SCANCODE_KP_6, "KP6"),
    key(SDL_SCANCODE_KP_1, "KP1"), key(SDL_SCANCODE_KP_2, "KP2"), key(SDL_SCANCODE_KP_3, "KP3"),
    key(SDL_SCANCODE_KP_0, "KP0"), key(SDL_SCANCODE_KP_PERIOD, "KPPeriod"),
    key(SDL_SCANCODE_KP_MINUS, "KPMinus"),       key(SDL_SCANCODE_KP_PLUS, "KPPlus"),
    key(SDL_SCANCODE_KP_MULTIPLY, "KPMultiply"), key(SDL_SCANCODE_KP_DIVIDE, "KPDivide"),
    key(SDL_SCANCODE_KP_ENTER, "KPEnter"),

    key(SDL_SCANCODE_LSHIFT, "LeftShift"),  key(SDL_SCANCODE_RSHIFT, "RightShift"),
    key(SDL_SCANCODE_LCTRL, "LeftCtrl"),    key(SDL_SCANCODE_RCTRL, "RightCtrl"),
    key(SDL_SCANCODE_LALT, "LeftAlt"),      key(SDL_SCANCODE_RALT, "RightAlt"),
    key(SDL_SCANCODE_LGUI, "LeftWindows"),  key(SDL_SCANCODE_RGUI, "RightWindows"),
    key(SDL_SCANCODE_APPLICATION, "Menu"),  key(SDL_SCANCODE_CAPSLOCK, "CapsLock"),
    key(SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"), key(SDL_SCANCODE_SCROLLLOCK, "ScrollLock"),
};

// Gives every scancode a slot. Slots without an entry keep a value-initialised KeyInfo, which
// windowKeyOf recognises by its scan of 0, so no real key may use that scan.
constexpr std::array<KeyInfo, SDL_NUM_SCANCODES> buildTable() {
  std::array<KeyInfo, SDL_NUM_SCANCODES> t{};
  // A scancode listed twice would silently keep its last entry. One beyond the array would not
  // compile, because kTable is built in a constant expression.
  for (const Entry& e : kEntries) t[e.sdl] = e.key;
  return t;
}

constexpr auto kTable = buildTable();

}  // namespace

std::optional<KeyInfo> windowKeyOf(int sdlScancode) {
  // The parameter is a plain int, so negative and too large values are turned away before the
  // cast; SDL_NUM_SCANCODES itself is already one past the end.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return std::nullopt;
  const KeyInfo& k = kTable[static_cast<std::size_t>(sdlScancode)];
  // SDL_SCANCODE_UNKNOWN, for instance, is within range but has no entry, so it ends here as
  // nullopt.
  if (k.scan == 0) return std::nullopt;
  return k;
}

}  // namespace kliv
