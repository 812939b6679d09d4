/*
 * Translates a browser key code into a key of the emulated keyboard by searching a table built at
 * compile time. Each entry pairs the code with the KeyInfo that namedKey gives for our own name of
 * the key, so this table holds nothing but the pairing. Codes tell positions, not letters: on a
 * German keyboard the key labelled Z arrives as KeyY and is passed on as Y.
 */
#include "host/web_keymap.h"

#include <array>

#include "host/key_table.h"

namespace kliv {
namespace {

// The code points at a string literal, which lives as long as the program, so an entry owns no
// text.
struct Entry {
  std::string_view code;
  KeyInfo key;
};

// Being consteval, it has to be evaluated while compiling: a name for which namedKey yields no
// constant stops the build, not a key press later.
consteval Entry key(std::string_view code, std::string_view name) { return {code, namedKey(name)}; }

// The browser names the key of # on an ISO keyboard "Backslash", like the US key at that place,
// and the extra key beside the left Shift "IntlBackslash".
constexpr std::array kEntries{
    key("KeyA", "A"), key("KeyB", "B"), key("KeyC", "C"), key("KeyD", "D"), key("KeyE", "E"),
    key("KeyF", "F"), key("KeyG", "G"), key("KeyH", "H"), key("KeyI", "I"), key("KeyJ", "J"),
    key("KeyK", "K"), key("KeyL", "L"), key("KeyM", "M"), key("KeyN", "N"), key("KeyO", "O"),
    key("KeyP", "P"), key("KeyQ", "Q"), key("KeyR", "R"), key("KeyS", "S"), key("KeyT", "T"),
    key("KeyU", "U"), key("KeyV", "V"), key("KeyW", "W"), key("KeyX", "X"), key("KeyY", "Y"),
    key("KeyZ", "Z"),

    key("Digit1", "1"), key("Digit2", "2"), key("Digit3", "3"), key("Digit4", "4"), key("Digit5", "5"),
    key("Digit6", "6"), key("Digit7", "7"), key("Digit8", "8"), key("Digit9", "9"), key("Digit0", "0"),

    key("Enter", "Return"),         key("Escape", "Escape"),     key("Backspace", "Backspace"),
    key("Tab", "Tab"),              key("Space", "Space"),

    key("Minus", "Minus"),          key("Equal", "Plus"),
    key("BracketLeft", "LeftBracket"), key("BracketRight", "RightBracket"),
    key("Backslash", "Backslash"),  key("Semicolon", "Semicolon"), key("Quote", "Apostrophe"),
    key("Backquote", "Grave"),      key("Comma", "Comma"),         key("Period", "Period"),
    key("Slash", "Slash"),          key("IntlBackslash", "NonUSBackslash"),

    key("F1", "F1"),   key("F2", "F2"),   key("F3", "F3"),   key("F4", "F4"),
    key("F5", "F5"),   key("F6", "F6"),   key("F7", "F7"),   key("F8", "F8"),
    key("F9", "F9"),   key("F10", "F10"), key("F11", "F11"), key("F12", "F12"),

    key("Home", "Home"),     key("ArrowUp", "Up"),       key("PageUp", "PageUp"),
    key("ArrowLeft", "Left"), key("ArrowRight", "Right"), key("End", "End"),
    key("ArrowDown", "Down"), key("PageDown", "PageDown"),
    key("Insert", "Insert"), key("Delete", "Delete"),

    key("Numpad7", "KP7"), key("Numpad8", "KP8"), key("Numpad9", "KP9"),
    key("Numpad4", "KP4"), key("Numpad5", "KP5"), key("Numpad6", "KP6"),
    key("Numpad1", "KP1"), key("Numpad2", "KP2"), key("Numpad3", "KP3"),
    key("Numpad0", "KP0"), key("NumpadDecimal", "KPPeriod"),
    key("NumpadSubtract", "KPMinus"),    key("NumpadAdd", "KPPlus"),
    key("NumpadMultiply", "KPMultiply"), key("NumpadDivide", "KPDivide"),
    key("NumpadEnter", "KPEnter"),

    key("ShiftLeft", "LeftShift"),   key("ShiftRight", "RightShift"),
    key("ControlLeft", "LeftCtrl"),  key("ControlRight", "RightCtrl"),
    key("AltLeft", "LeftAlt"),       key("AltRight", "RightAlt"),
    key("MetaLeft", "LeftWindows"),  key("MetaRight", "RightWindows"),
    key("ContextMenu", "Menu"),      key("CapsLock", "CapsLock"),
    key("NumLock", "NumLock"),       key("ScrollLock", "ScrollLock"),
};

}  // namespace

// Compares whole codes, case included. The table lists each code once, so the order of its entries
// is free. An event without a code arrives as an empty string, which matches no entry, and
// WebInput::pump skips it.
std::optional<KeyInfo> webKeyOf(std::string_view domCode) {
  for (const Entry& e : kEntries)
    if (e.code == domCode) return e.key;
  return std::nullopt;
}

}  // namespace kliv
