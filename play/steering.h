// Steering by keyboard, joystick or a recorded solution; one steering code per pass.
#pragma once

namespace kliv {

struct Program;

void keyboardSteering(Program& p);
void joystickSteering(Program& p);
void replaySteering(Program& p);
// The rules shared by keyboard and replay for one steering code (a set-1 scan code).
void steeringRules(Program& p, int code);
// -1 when |v| < 35 (v / 35 truncated is 0), else 0.
float deadZoneTest(float v);

}  // namespace kliv
