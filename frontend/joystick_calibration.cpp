#include "frontend/joystick_calibration.h"

#include "frame/control.h"
#include "frame/pc/cp437.h"
#include "frame/program.h"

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

void joystickCalibration(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  float x = 0, y = 0;  // the readings of the previous prompt stand when a press is already under way
  pc.setTextColour(10);
  pc.printText(std::string(80, '\xC4'), true);
  pc.setTextColour(7);
  pc.printText("", true);
  pc.printText(cp437(" Drücken Sie ESC (links oben) um neu zu Starten!!!"), true);
  pc.printText("", true);
  pc.printText(" Bewegen Sie den Joystick nach LINKS", true);
  waitJoystickButton(p, x, y);
  g.joyLeftX = x;
  pc.printText(" Bewegen Sie den Joystick nach RECHTS", true);
  waitJoystickButton(p, x, y);
  g.joyRightX = x;
  pc.printText(" Bewegen Sie den Joystick nach OBEN", true);
  waitJoystickButton(p, x, y);
  g.joyUpY = y;
  pc.printText(" Bewegen Sie den Joystick nach UNTEN", true);
  waitJoystickButton(p, x, y);
  g.joyDownY = y;
  pc.printText(" Bewegen Sie den Joystick zur MITTE", true);
  waitJoystickButton(p, x, y);
}

}  // namespace kliv
