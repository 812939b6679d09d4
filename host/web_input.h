// The page's input as the emulated PC gets it: key events through the key translator every host
// shares, the gamepad onto joystick A.
#pragma once

#include <vector>

#include "host/key_translator.h"
#include "host/keys.h"

namespace kliv {

class Pc;
struct Settings;

class WebInput {
 public:
  explicit WebInput(bool letterSteering) : keys_(letterSteering) {}

  // Delivers everything the page queued since the last call, and the gamepad's state.
  void pump(Pc& pc);
  // While paused, keys going down are dropped (releases still count, so no key stays down).
  void setPaused(bool paused);
  // Drops what the page still queues and lets go of every key: we were away.
  void flush(Pc& pc);
  // A key went down since the last call (the error screen waits for one).
  bool takePress();
  // The steering block of letters and the bound keys, as the settings say.
  void setSteering(const Settings& s);
  // F1 (the page's "Optionen" button sends it) went down since the last call: the options
  // screen opens or closes. The game never sees it.
  bool takeOptionsKey();
  // While the options screen is open its keys are kept for it (takeScreenKeys), not the game's.
  void setCapture(bool on) { capture_ = on; }
  std::vector<KeyInfo> takeScreenKeys();
  // A gamepad was there at the last pump: it tells no events, it is read.
  bool padConnected() const { return padWasConnected_; }

 private:
  KeyTranslator keys_;
  bool paused_ = false;
  bool pressed_ = false;
  bool padWasConnected_ = false;
  bool capture_ = false;
  bool optionsKey_ = false;
  std::vector<KeyInfo> screenKeys_;
};

}  // namespace kliv
