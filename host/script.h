// Input scripts: keys, joystick moves, waits, screenshots and expectations at virtual times. A
// script is parsed whole before the run starts; a runner then plays it against a Pc, advanced
// by whichever host drives the Pc at each of its synchronisation points.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/pc/text.h"
#include "host/key_translator.h"
#include "host/keys.h"
#include "host/options_screen.h"

namespace kliv {

class Pc;
struct HostOptions;

enum class ScriptOp {
  Wait,         // wait SECONDS
  WaitText,     // wait-text "TEXT" [SECONDS]
  Press,        // press KEY
  Down,         // down KEY [repeat]
  Up,           // up KEY
  Type,         // type TEXT
  Shot,         // shot FILE.png
  ExpectText,   // expect-text "TEXT"
  ExpectPixel,  // expect-pixel X Y COLOUR
  Stick,        // stick X Y
  Button,       // button N down|up
  FocusLost,    // focus-lost
  FocusBack,    // focus-back
  Quit,         // quit
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Quit;
  int line = 0;          // 1-based line in the script file
  std::string source;    // the command as written, without its comment, for messages
  double seconds = 0;    // Wait; WaitText's limit
  std::string text;      // code page 437: WaitText, ExpectText, Type; the file name (UTF-8) for Shot
  KeyInfo key;           // Press, Down, Up
  int x = 0, y = 0;      // ExpectPixel, Stick
  int value = 0;         // ExpectPixel's colour, Button's number
  bool down = false;     // Button
  bool repeat = false;   // Down: the key repeats while held, as a window's keyboard repeats it
};

struct Script {
  std::string name;  // as messages name the file
  std::vector<ScriptCommand> commands;
};

constexpr double kWaitTextDefaultSeconds = 120;
constexpr double kKeyHoldSeconds = 0.05;   // press and type: up this long after down
constexpr double kTypeStepSeconds = 0.1;   // type: from one character's down to the next
// down KEY repeat: typematic repeats as a desktop's keyboard sends them, the first this long
// after the down, then 30 a second until the up.
constexpr double kRepeatDelaySeconds = 0.5;
constexpr double kRepeatStepSeconds = 1.0 / 30;

// Parses a whole script (UTF-8). On a bad line returns nullopt and sets error to
// "NAME:LINE: what is wrong".
std::optional<Script> parseScript(std::string_view utf8, const std::string& name, std::string& error);
std::optional<Script> loadScript(const std::string& path, std::string& error);

// Exit statuses of a scripted run.
constexpr int kScriptDoneStatus = 0;     // quit, or the script came to its end
constexpr int kScriptFailedStatus = 3;   // an expectation, a wait-text or a shot failed
constexpr int kScriptInvalidStatus = 2;  // the script could not be read or parsed
constexpr int kScriptCutOffStatus = 4;  // --stop-after ended the run with script commands left
constexpr int kOutputFailedStatus = 5;  // the tone log or a shot could not be written

class ScriptRunner {
 public:
  // Where a runner stands, with its times relative to an origin, so that another program can go
  // on with the same script on its own clock (see handoff.h).
  struct State {
    struct Key {
      int64_t at = 0;
      bool down = false;
      KeyInfo key;
    };
    std::size_t next = 0;
    int64_t resumeAt = 0;
    std::vector<Key> keys;
    bool waiting = false;
    std::size_t waitingFor = 0;
    int64_t waitDeadline = 0;
  };

  // Letter steering is the translator's choice, on unless the host turns it off.
  explicit ScriptRunner(Script script, bool letterSteering = true);

  State save(int64_t origin) const;
  void restore(const State& state, int64_t origin);

  // Executes every command whose virtual time has come. Delivers keys to pc.keyboard through the
  // key translator, as the window delivers its own, and moves to pc.gamePort directly (no
  // service call, so no virtual time passes). Ends the run by throwing ProgramEnd:
  // kScriptDoneStatus after quit or the last command, kScriptFailedStatus after a line on stderr
  // naming the failed command.
  void advance(Pc& pc);
  // Where the script stands at virtual time now when it has commands left, waits for text or
  // is in the middle of a wait or a press: "NAME:LINE: COMMAND".
  std::optional<std::string> unfinished(int64_t now) const;

  // Between a focus-lost and its focus-back the game stands paused: advance() returns at the
  // focus-lost, and the host holds the Pc's clock while it plays the rest of the pause with
  // advancePaused() on the script's own clock, pausedFor nanoseconds after the pause began (the
  // window's wall time, or headless pauseNextDue()). At the focus-back the script's pending
  // times move back by the pause's length, so what follows comes as long after the pause as
  // the script says, on the Pc's clock, and the game never sees the pause.
  bool paused() const { return paused_; }
  void advancePaused(Pc& pc, int64_t pausedFor);
  // The length of the pause at which the paused script next has something to do.
  int64_t pauseNextDue() const;

  // The host's options screen: a script's F1 opens it as the window's F1 does, and the game
  // stands paused while it is open, as between focus-lost and focus-back. The keys pressed
  // meanwhile go to the screen (F1 or Esc closes it); applied is told of every change, after the
  // script's own translator took the steering settings. Without a screen F1 is the game's key.
  void setOptionsScreen(OptionsScreen* screen, std::function<void(OptionsScreen::Change)> applied);
  // The settings the script's keys and shots follow: letter steering, the player's own keys,
  // the colour aid over a shot in play.
  void setSteering(const Settings& s);

 private:
  struct KeyEvent {
    int64_t at = 0;
    bool down = false;
    KeyInfo key;
  };

  struct Repeating {
    KeyInfo key;
    int64_t nextAt = 0;
  };

  void run(Pc& pc);
  // Delivers the key events and repeats that have fallen due, in their time order.
  void deliverKeys(Pc& pc);
  void start(Pc& pc, std::size_t index);
  // Virtual time as the script sees it: the Pc's, or the script's own during a pause.
  int64_t clock(const Pc& pc) const;
  void endPause(const Pc& pc);
  // A key event while the options screen may be open: true if the screen took it.
  bool toScreen(const KeyEvent& e, const Pc& pc);
  [[noreturn]] void failCommand(const ScriptCommand& c, const std::string& detail,
                                int status = kScriptFailedStatus) const;

  Script script_;
  std::size_t next_ = 0;           // the next command to start
  int64_t resumeAt_ = 0;           // the next command starts no earlier
  KeyTranslator translator_;
  std::deque<KeyEvent> keys_;      // key events of the running press or type, in time order
  // Keys held with down KEY repeat, until their up. A hand-off ends them: the program handed to
  // starts with every key released, as a window does.
  std::vector<Repeating> repeating_;
  std::optional<std::size_t> waitingFor_;  // the command index of a wait-text in progress
  int64_t waitDeadline_ = 0;
  std::optional<text::ShadowText> missedText_;  // the shown text when a wait-text last missed,
  std::size_t missedFor_ = 0;                   // and which one
  OptionsScreen* screen_ = nullptr;
  bool colourAid_ = false;
  std::function<void(OptionsScreen::Change)> applied_;
  std::set<uint8_t> screenKeys_;  // keys pressed into the screen: their releases are its too
  std::optional<uint8_t> closing_;  // the key that closed the screen, until it is let go
  bool paused_ = false;
  int64_t pauseStart_ = 0;  // the Pc's time, which stands still while paused
  int64_t pausedFor_ = 0;
};

// The runner of --script, or null without one. A script that cannot be read or parsed is named
// on stderr and ends the run with kScriptInvalidStatus before anything starts.
std::unique_ptr<ScriptRunner> scriptRunnerFor(const HostOptions& options);

// The colour index of the shown page at (x, y), -1 outside the screen or in the text mode.
int shownPixel(const Pc& pc, int x, int y);

}  // namespace kliv
