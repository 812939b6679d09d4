/*
 * Drains the page's event queue into the emulated keyboard and copies the gamepad onto the
 * joystick port. In pump a press of F1 is latched first, then an open options screen keeps the
 * key, then a pause drops it, and only what is left reaches the translator. The take methods hand
 * out what pump latched and clear it, so no press is reported twice.
 */
#include "host/web_input.h"

#include "frame/pc/pc.h"
#include "host/key_bindings.h"
#include "host/settings.h"
#include "host/web_keymap.h"
#include "host/web_page.h"
#include "host/window_layout.h"

namespace kliv {

void WebInput::pump(Pc& pc) {
  page::KeyEvent e;
  for (page::EventKind kind; (kind = page::takeEvent(e)) != page::EventKind::None;) {
    if (kind == page::EventKind::KeysLost) {
      keys_.reset();
      pc.keyboard.markAllReleased();
      continue;
    }
    if (e.code == "F1") {
      if (e.down) optionsKey_ = true;
      continue;
    }
    const std::optional<KeyInfo> k = webKeyOf(e.code);
    if (!k) continue;
    if (capture_) {
      if (e.down) screenKeys_.push_back(*k);
      continue;
    }
    if (!e.down) {
      keys_.keyUp(pc.keyboard, *k);
      continue;
    }
    // Set ahead of the pause check, so takePress also sees keys pressed during a pause; F1 and
    // captured keys never get this far.
    pressed_ = true;
    if (paused_) continue;
    KeyModifiers mods;
    mods.numLock = e.numLock;
    mods.ctrl = e.ctrl;
    mods.alt = e.alt;
    // The key first, then its text, in the order a window gets them.
    keys_.keyDown(pc.keyboard, *k, mods, e.repeat);
    if (!e.text.empty()) keys_.text(pc.keyboard, e.text);
  }

  const page::PadState pad = page::gamepad();
  if (pad.connected) {
    GamePort& port = pc.gamePort;
    // The d-pad outranks the stick, and left outranks right: with both pressed the axis reads 1.
    port.axisX = pad.left ? 1 : pad.right ? 200 : axisCount(pad.x);
    port.axisY = pad.up ? 1 : pad.down ? 200 : axisCount(pad.y);
    port.setButton(1, pad.button1);
    port.setButton(2, pad.button2);  // bursts (docs/departures.md)
  } else if (padWasConnected_) {
    // A pad pulled out mid-flight must not keep steering.
    pc.gamePort.axisX = pc.gamePort.axisY = GamePort::kCentre;
    pc.gamePort.setButton(1, false);
    pc.gamePort.setButton(2, false);
  }
  padWasConnected_ = pad.connected;
}

// A call that changes nothing returns early, so the translator is reset only when a pause begins
// or ends.
void WebInput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  keys_.reset();
}

void WebInput::flush(Pc& pc) {
  page::clearEvents();
  keys_.reset();
  pressed_ = false;
  pc.keyboard.markAllReleased();
}

void WebInput::setSteering(const Settings& s) {
  keys_.setLetterSteering(s.letterSteering);
  keys_.setBindings(boundScans(s.keyBindings));
}

bool WebInput::takeOptionsKey() {
  const bool k = optionsKey_;
  optionsKey_ = false;
  return k;
}

std::vector<KeyInfo> WebInput::takeScreenKeys() {
  std::vector<KeyInfo> keys;
  keys.swap(screenKeys_);
  return keys;
}

bool WebInput::takePress() {
  const bool p = pressed_;
  pressed_ = false;
  return p;
}

}  // namespace kliv
