#include "frontend/joystick_calibration.h"

#include "frame/pc/cp437.h"
#include "frame/program/control.h"
#include "frame/program/program.h"

namespace kliv {

void waitJoystickButton(Program& p, float& x, float& y) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  pc.printText(cp437(" und drücken Sie den linken Joystickknopf..."), false);
  // Eleven release waits in a row: the button must be up, and stay up, before sampling starts.
  for (int i = 0; i < 11; ++i) {
    while (pc.buttonLatched() || pc.buttonDown()) {
    }
  }
  std::string lastKey;
  pc.buttonLatched();
  g.portAtRelease = static_cast<float>(pc.readGamePort());
  while (!pc.buttonDown() && lastKey != "\x1b") {
    lastKey = pc.readKey();
    x = static_cast<float>(pc.stickX());
    y = static_cast<float>(pc.stickY());
    g.portBeforePress = static_cast<float>(pc.readGamePort());
  }
  if (lastKey == "\x1b") jumpTo(Entry::FullRestart);
  pc.printText("OK!", true);
  pc.printText("", true);
  pc.playTone(1000, 0.5f);
}

namespace {

// The five prompts in their order, and where each stores its reading: the x of the left and
// right extremes, the y of the upper and lower, nothing for the centre.
struct Prompt {
  const char* text;
  float GameState::*stored;
  bool storesX;
};
constexpr Prompt kPrompts[] = {
    {" Bewegen Sie den Joystick nach LINKS", &GameState::joyLeftX, true},
    {" Bewegen Sie den Joystick nach RECHTS", &GameState::joyRightX, true},
    {" Bewegen Sie den Joystick nach OBEN", &GameState::joyUpY, false},
    {" Bewegen Sie den Joystick nach UNTEN", &GameState::joyDownY, false},
    {" Bewegen Sie den Joystick zur MITTE", nullptr, false},
};

}  // namespace

void joystickCalibration(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  float x = 0, y = 0;  // the readings of the previous prompt stand when a press is already under way
  // The host's note over the picture when no stick is attached (docs/departures.md); Esc, the
  // way out, restarts the program, whose start-up clears it again.
  pc.calibratingJoystick = true;
  pc.setTextColour(10);
  pc.printText(std::string(80, '\xC4'), true);
  pc.setTextColour(7);
  pc.printText("", true);
  pc.printText(cp437(" Drücken Sie ESC (links oben) um neu zu Starten!!!"), true);
  pc.printText("", true);
  for (const Prompt& prompt : kPrompts) {
    pc.printText(prompt.text, true);
    waitJoystickButton(p, x, y);
    if (prompt.stored) g.*prompt.stored = prompt.storesX ? x : y;
  }
  pc.calibratingJoystick = false;
}

}  // namespace kliv
