// The page's input as the emulated PC gets it: key events through the key translator every host
// shares, the gamepad onto joystick A.
#pragma once

#include "host/key_translator.h"

namespace kliv {

class Pc;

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

 private:
  KeyTranslator keys_;
  bool paused_ = false;
  bool pressed_ = false;
  bool padWasConnected_ = false;
};

}  // namespace kliv
