// Turns a host's key events into what the emulated keyboard reports: make and release codes for
// readScanCode, code page 437 characters for the key buffer. Every host goes through it (the
// window's event loop, a script's keys), so a key does the same in each; it knows nothing of
// the host's own key codes.
//
// A window learns a printable key's character after its key event, as text input (only text
// input knows the layout, Shift and the umlauts), so the key's make code goes out at once and its
// buffered key waits for the text that follows. A script knows both at once.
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

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/key_bindings.h"
#include "host/keys.h"

namespace kliv {

struct Keyboard;

struct KeyModifiers {
  bool numLock = false;
  bool ctrl = false;  // a Ctrl that is not part of AltGr
  bool alt = false;   // the left Alt (the right one is AltGr on many layouts)
};

class KeyTranslator {
 public:
  // Letter steering is on unless a host turns it off: menus and the code entry read characters,
  // which the block keeps, and only play reads the scan codes it changes.
  explicit KeyTranslator(bool letterSteering = true) : letterSteering_(letterSteering) {}

  bool letterSteering() const { return letterSteering_; }
  void setLetterSteering(bool on) { letterSteering_ = on; }
  // The player's own keys for the controls of play (key_bindings.h), by make code, 0 for none.
  void setBindings(const std::array<uint8_t, kBoundActions>& scans) { bound_ = scans; }

  // A key went down or repeats (typematic repeats count as presses, as a PC's keyboard sends
  // them, and are marked as repeats in the buffer). A Text key's character is awaited from text().
  void keyDown(Keyboard& kb, const KeyInfo& key, KeyModifiers mods, bool repeat = false);
  // A key went down typing key.ch at once, as a script presses it: NumLock on, no Ctrl or Alt.
  void keyDownTyping(Keyboard& kb, const KeyInfo& key, bool repeat = false);
  void keyUp(Keyboard& kb, const KeyInfo& key);
  // Text input (UTF-8) that follows a key event.
  void text(Keyboard& kb, std::string_view utf8);
  // Forget a key whose text is still awaited (the window lost the keyboard, a program ran).
  void reset() { awaiting_ = Awaiting::Nothing; }

  // The scan code that key reports in the steering block, or its own code.
  uint8_t reportedScan(const KeyInfo& key) const;

 private:
  enum class Awaiting : uint8_t {
    Nothing,
    Text,     // a Text key went down: its character comes with the next text input
    Swallow,  // the key went down with its character already buffered: drop its text input
  };

  void character(Keyboard& kb, uint8_t ch);

  // The action a key is bound to, if any.
  std::optional<std::size_t> boundAction(const KeyInfo& key) const;

  bool letterSteering_;
  std::array<uint8_t, kBoundActions> bound_{};
  Awaiting awaiting_ = Awaiting::Nothing;
  uint8_t awaitingScan_ = 0;  // the scan code its buffered key carries
  bool awaitingRepeat_ = false;  // and whether it is a repeat
};

}  // namespace kliv
