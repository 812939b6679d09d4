// The window's input: keyboard events through the key map and translator into the emulated
// keyboard, and game controllers and joysticks (plugged in and out at any time) onto joystick A.
#pragma once

#include <bitset>
#include <memory>

#include "host/key_translator.h"
#include "host/settings.h"

union SDL_Event;

namespace kliv {

class Pc;

class WindowInput {
 public:
  // The platform's own keys, which the game never sees.
  enum class Action { None, ToggleFullscreen, Screenshot, ToggleMute, TogglePause, ToggleOptions, ScreenKey };

  explicit WindowInput(bool letterSteering = true);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Keyboard, text and joystick events; everything else is ignored. Alt+Enter and F11
  // (fullscreen), F12 (screenshot), Ctrl+U (mute) and Pause belong to the window: they come back
  // as an action and the emulated keyboard sees neither their make nor their release.
  Action handle(const SDL_Event& event, Pc& pc);
  // While paused the game takes no keys: presses and text are dropped (the platform's keys still
  // act), and only the release of a key the game saw go down gets through, so nothing sticks.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // While the options screen is open its keys come back as ScreenKey (screenKey() says which)
  // and never reach the game; releases of keys the game saw go down still do.
  void setCapture(bool on) { capture_ = on; }
  const KeyInfo& screenKey() const { return screenKey_; }
  // Letter steering and the player's own keys.
  void setSteering(const Settings& s);
  // Drops input that piled up while the window was away, and ends the keys it knew as held.
  void flush(Pc& pc);
  // Whether a joystick or gamepad is attached.
  bool hasJoystick() const;
  // True for a key press or a controller button press (to dismiss a screen).
  static bool isPress(const SDL_Event& event);

 private:
  struct Pads;

  Action key(const SDL_Event& event, Pc& pc);

  KeyTranslator keys_;
  std::bitset<512> consumed_;  // SDL scancodes the window took: their release is ours too
  std::bitset<512> down_;      // SDL scancodes whose press reached the game
  bool textIsOurs_ = false;    // a platform key went down last: any text it sends is not typed
  bool paused_ = false;
  bool capture_ = false;
  KeyInfo screenKey_;
  std::unique_ptr<Pads> pads_;
};

}  // namespace kliv
