#include "host/window_input.h"

#include <SDL.h>

#include <map>

#include "frame/pc/pc.h"
#include "host/window_keymap.h"
#include "host/window_layout.h"

namespace kliv {

// Every open device keeps its own stick and d-pad; the game port follows whichever device the
// player touched last.
struct WindowInput::Pads {
  struct Device {
    SDL_GameController* controller = nullptr;  // preferred: a known button layout
    SDL_Joystick* joystick = nullptr;          // otherwise the raw device
    int rawX = 0, rawY = 0;
    bool left = false, right = false, up = false, down = false;
    bool button1 = false, button2 = false;
  };
  std::map<SDL_JoystickID, Device> devices;

  ~Pads() {
    for (auto& [id, d] : devices) close(d);
  }
  static void close(Device& d) {
    if (d.controller) SDL_GameControllerClose(d.controller);
    else if (d.joystick) SDL_JoystickClose(d.joystick);
  }

  static void apply(const Device& d, GamePort& port) {
    port.axisX = d.left ? 1 : d.right ? 200 : axisCount(d.rawX);
    port.axisY = d.up ? 1 : d.down ? 200 : axisCount(d.rawY);
    port.setButton(1, d.button1);
    port.setButton(2, d.button2);
  }

  void added(int deviceIndex, bool asController) {
    if (asController) {
      SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
      if (!c) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (devices.count(id)) {
        SDL_GameControllerClose(c);
        return;
      }
      devices[id].controller = c;
    } else {
      if (SDL_IsGameController(deviceIndex)) return;  // its controller event opens it
      SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
      if (!j) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(j);
      if (devices.count(id)) {
        SDL_JoystickClose(j);
        return;
      }
      devices[id].joystick = j;
    }
  }

  void removed(SDL_JoystickID id, GamePort& port) {
    auto it = devices.find(id);
    if (it == devices.end()) return;
    close(it->second);
    devices.erase(it);
    // A stick pulled out mid-flight must not keep steering.
    port.axisX = port.axisY = GamePort::kCentre;
    port.setButton(1, false);
    port.setButton(2, false);
  }

  // The device of a joystick event, if it is one opened as a plain joystick: a controller's
  // joystick events repeat its controller events.
  Device* plain(SDL_JoystickID id) {
    auto it = devices.find(id);
    return it != devices.end() && !it->second.controller ? &it->second : nullptr;
  }
  Device* controller(SDL_JoystickID id) {
    auto it = devices.find(id);
    return it != devices.end() && it->second.controller ? &it->second : nullptr;
  }

  void handle(const SDL_Event& e, GamePort& port) {
    Device* d = nullptr;
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        added(e.cdevice.which, true);
        return;
      case SDL_JOYDEVICEADDED:
        added(e.jdevice.which, false);
        return;
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_JOYDEVICEREMOVED:
        removed(e.type == SDL_JOYDEVICEREMOVED ? e.jdevice.which : e.cdevice.which, port);
        return;
      case SDL_CONTROLLERAXISMOTION:
        if (!(d = controller(e.caxis.which))) return;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) d->rawX = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) d->rawY = e.caxis.value;
        else return;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (!(d = controller(e.cbutton.which))) return;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: d->button1 = down; break;
          case SDL_CONTROLLER_BUTTON_B: d->button2 = down; break;  // bursts (docs/departures.md)
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: d->left = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: d->right = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP: d->up = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: d->down = down; break;
          default: return;
        }
        break;
      }
      case SDL_JOYAXISMOTION:
        if (!(d = plain(e.jaxis.which))) return;
        if (e.jaxis.axis == 0) d->rawX = e.jaxis.value;
        else if (e.jaxis.axis == 1) d->rawY = e.jaxis.value;
        else return;
        break;
      case SDL_JOYHATMOTION:
        if (!(d = plain(e.jhat.which)) || e.jhat.hat != 0) return;
        d->left = e.jhat.value & SDL_HAT_LEFT;
        d->right = e.jhat.value & SDL_HAT_RIGHT;
        d->up = e.jhat.value & SDL_HAT_UP;
        d->down = e.jhat.value & SDL_HAT_DOWN;
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (!(d = plain(e.jbutton.which))) return;
        if (e.jbutton.button == 0) d->button1 = e.type == SDL_JOYBUTTONDOWN;
        else if (e.jbutton.button == 1) d->button2 = e.type == SDL_JOYBUTTONDOWN;
        else return;
        break;
      default:
        return;
    }
    apply(*d, port);
  }
};

WindowInput::WindowInput(bool letterSteering) : keys_(letterSteering), pads_(std::make_unique<Pads>()) {
  SDL_StartTextInput();
}

WindowInput::~WindowInput() = default;

bool WindowInput::hasJoystick() const { return !pads_->devices.empty(); }

bool WindowInput::isPress(const SDL_Event& e) {
  return (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_CONTROLLERBUTTONDOWN ||
         e.type == SDL_JOYBUTTONDOWN;
}

WindowInput::Action WindowInput::handle(const SDL_Event& e, Pc& pc) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return key(e, pc);
    default:
      pads_->handle(e, pc.gamePort);
      return Action::None;
  }
}

namespace {

// The platform's key for a key going down, if it is one.
WindowInput::Action platformKey(SDL_Scancode sc, Uint16 mod) {
  const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
  // Ctrl without Alt: AltGr (reported as Ctrl+Alt on Windows) types characters, and those go to
  // the game. Ctrl+M is not ours either: it is the Enter it was on a PC keyboard.
  const bool ctrl = (mod & KMOD_CTRL) && !(mod & KMOD_ALT);
  if (sc == SDL_SCANCODE_F11 || (enter && (mod & KMOD_ALT))) return WindowInput::Action::ToggleFullscreen;
  if (sc == SDL_SCANCODE_F12) return WindowInput::Action::Screenshot;
  if (sc == SDL_SCANCODE_U && ctrl) return WindowInput::Action::ToggleMute;
  if (sc == SDL_SCANCODE_PAUSE) return WindowInput::Action::TogglePause;
  if (sc == SDL_SCANCODE_F1) return WindowInput::Action::ToggleOptions;
  return WindowInput::Action::None;
}

}  // namespace

void WindowInput::setSteering(const Settings& s) {
  keys_.setLetterSteering(s.letterSteering);
  keys_.setBindings(boundScans(s.keyBindings));
}

void WindowInput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Text still awaited for a key pressed just before the pause would otherwise be taken as the
  // text of a key pressed after it.
  keys_.reset();
}

WindowInput::Action WindowInput::key(const SDL_Event& e, Pc& pc) {
  if (e.type == SDL_TEXTINPUT) {
    if (!paused_ && !textIsOurs_) keys_.text(pc.keyboard, e.text.text);
    return Action::None;
  }
  textIsOurs_ = false;
  const SDL_Scancode sc = e.key.keysym.scancode;
  const Uint16 mod = e.key.keysym.mod;
  const auto index = static_cast<std::size_t>(sc);
  const bool known = index < consumed_.size();
  if (e.type == SDL_KEYDOWN) {
    if (const Action a = platformKey(sc, mod); a != Action::None) {
      if (known) consumed_.set(index);
      textIsOurs_ = true;
      return e.key.repeat ? Action::None : a;
    }
    if (capture_) {
      const std::optional<KeyInfo> k = windowKeyOf(sc);
      if (!k) return Action::None;
      if (known) consumed_.set(index);
      textIsOurs_ = true;
      screenKey_ = *k;
      return Action::ScreenKey;
    }
    if (paused_) return Action::None;
  } else if (known && consumed_.test(index)) {
    consumed_.reset(index);
    return Action::None;
  } else if (paused_ && !(known && down_.test(index))) {
    return Action::None;
  }
  const std::optional<KeyInfo> k = windowKeyOf(sc);
  if (!k) return Action::None;
  if (e.type == SDL_KEYUP) {
    if (known) down_.reset(index);
    keys_.keyUp(pc.keyboard, *k);
    return Action::None;
  }
  if (known) down_.set(index);
  KeyModifiers mods;
  mods.numLock = mod & KMOD_NUM;
  // Right Alt is AltGr on most European layouts (and Windows reports AltGr as Ctrl+Alt): its
  // characters come as text, not as Alt or Ctrl combinations.
  mods.alt = mod & KMOD_LALT;
  mods.ctrl = (mod & KMOD_CTRL) && !(mod & KMOD_RALT);
  keys_.keyDown(pc.keyboard, *k, mods, e.key.repeat != 0);
  return Action::None;
}

void WindowInput::flush(Pc& pc) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_FlushEvent(SDL_TEXTEDITING_EXT);
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBUTTONUP);
  SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
  keys_.reset();
  consumed_.reset();
  down_.reset();
  // Keys let go while we were away sent us nothing: the last one counts as released.
  pc.keyboard.markAllReleased();
}

}  // namespace kliv
