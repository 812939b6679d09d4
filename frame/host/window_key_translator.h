// Turns the window's key events into what the emulated keyboard reports: make and release codes
// for readScanCode, code page 437 characters for the key buffer. Free of SDL so its rules can be
// tested; the window's event loop feeds it.
//
// A printable key's character arrives after its key event, as text input (only text input knows
// the layout, Shift and the umlauts), so the key's make code goes out at once and its buffered key
// waits for the text that follows.
//
// Letter steering, for keyboards without a keypad: the letter block below reports the keypad's
// scan codes while its keys go down and up, the way play reads them, and still buffers its own
// letter, the way menus and the code entry read them. The block is positional (a US keyboard's
// names; on a German one the bottom-left key is Y):
//
//     Q  up-left (71)     W  up (72)              E  up-right (73)
//     A  left (75)        S  brake (76)           D  right (77)
//     Z  down-left (79)   X  down (80)            C  down-right (81)
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/host/window_keymap.h"

namespace kliv {

struct Keyboard;

struct KeyModifiers {
  bool numLock = false;
  bool ctrl = false;  // a Ctrl that is not part of AltGr
  bool alt = false;   // the left Alt (the right one is AltGr on many layouts)
};

class KeyTranslator {
 public:
  explicit KeyTranslator(bool letterSteering = true) : letterSteering_(letterSteering) {}

  // A key went down or repeats (typematic repeats count as presses, as a PC's keyboard sends
  // them).
  void keyDown(Keyboard& kb, const WindowKey& key, KeyModifiers mods);
  void keyUp(Keyboard& kb, const WindowKey& key);
  // Text input (UTF-8) that follows a key event.
  void text(Keyboard& kb, std::string_view utf8);
  // Forget a key whose text is still awaited (the window lost the keyboard, a program ran).
  void reset() { awaiting_ = Awaiting::Nothing; }

  // The scan code that key reports in the steering block, or its own code.
  uint8_t reportedScan(const WindowKey& key) const;

 private:
  enum class Awaiting : uint8_t {
    Nothing,
    Text,     // a Text key went down: its character comes with the next text input
    Swallow,  // the key went down with its character already buffered: drop its text input
  };

  bool letterSteering_;
  Awaiting awaiting_ = Awaiting::Nothing;
  uint8_t awaitingScan_ = 0;  // the scan code its buffered key carries
};

}  // namespace kliv
