// Learning joystick A's readings for the four directions, in the text mode after the start-up
// question. Esc at any prompt restarts the whole program.
#pragma once

namespace kliv {

struct Program;

void joystickCalibration(Program& p);

// One prompt's button wait: leaves the last stick readings in x and y and refreshes both port
// bytes of the calibration.
void waitJoystickButton(Program& p, float& x, float& y);

}  // namespace kliv
