// The browser backend's only way to the page around it: the page's script (web/kliv_page.js)
// owns the canvas, the events, the audio and the pause state; these calls hand pictures and tones
// to it and fetch what the player did. Built only with Emscripten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kliv::page {

struct KeyEvent {
  bool down = false;
  bool numLock = false, ctrl = false, alt = false;  // alt: a left Alt, not AltGr
  bool repeat = false;                              // a held key's typematic repeat
  std::string code;  // KeyboardEvent.code, the key's position
  std::string text;  // the character it types, when it types one (KeyboardEvent.key)
};

enum class EventKind { None, Key, KeysLost };

// The next event the page queued for the game, oldest first. KeysLost: the page lost the
// keyboard, the keys held down are let go without telling us.
EventKind takeEvent(KeyEvent& key);
// Forgets the queued events (another program ran in our place).
void clearEvents();

struct PadState {
  bool connected = false;
  int x = 0, y = 0;  // the left stick, -32768..32767
  bool left = false, right = false, up = false, down = false;  // the d-pad
  bool button1 = false, button2 = false;
};
// The gamepad the player used last, in the browser's standard mapping.
PadState gamepad();

// Shows a picture of width x height pixels (RGBA bytes), whose whole is shown at aspect
// (width / height on the screen).
void showFrame(const uint8_t* rgba, int width, int height, double aspect);

// A square-wave tone of frequency Hz that starts inSeconds from now and lasts seconds. The page
// drops it while sound is muted or not yet allowed.
void playTone(double inSeconds, double seconds, double frequency);

// The sound as the options start it: muted or not, and the volume 0..1. The player's mute
// button changes it later.
void setSound(bool muted, double volume);

// The page wants the game to stand still: hidden, out of focus, or paused by the player.
bool paused();

// Whether the display has shown a frame since the last picture was handed over; frameTaken:
// one was just handed over, the next display frame is awaited.
bool frameDue();
void frameTaken();
// Lets the browser run until its next display frame (or about 50 ms if it shows none).
void waitForFrame();
// Lets the browser run for about that many milliseconds.
void waitMilliseconds(int ms);
// Lets the browser run until the player does something (a key, a touch) or about that many
// milliseconds have passed; true if the player did.
bool waitForEvent(int ms);
// Lets the browser run until the page no longer wants the game to stand still: no timer, no
// frames meanwhile.
void waitUntilResumed();

// The names under which the page keeps the player's choices.
constexpr const char* kStoredMute = "mute";        // "1" or "0"
constexpr const char* kStoredVolume = "volume";    // 0..1
constexpr const char* kStoredScaling = "scaling";  // as --scaling names it
constexpr const char* kStoredColourAid = "colour-aid";            // "1" or "0"
constexpr const char* kStoredLetterSteering = "letter-steering";  // "1" or "0"

// How the page scales the picture: "integer", "sharp" or "smooth", as --scaling names it.
void setScaling(const char* name);

// The page's store (the browser's localStorage, when it allows one): a small text value under
// a name, kept from one visit to the next. Reading gives nullopt when nothing is stored.
std::optional<std::string> readStored(const std::string& name);
void writeStored(const std::string& name, const std::string& value);

// The page's clock in milliseconds, steady.
double nowMs();

}  // namespace kliv::page
