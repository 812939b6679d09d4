// Program entry of kliv: the text-mode title, the delay calibration, the level codes and the
// question whether a joystick or the keyboard steers.
#pragma once

namespace kliv {

struct Program;

// Runs the start-up sequence and continues into the graphics intro; never returns.
[[noreturn]] void startup(Program& p);
// Every field back to its initial value and every file closed, ready for start-up again.
void fullRestartReset(Program& p);

}  // namespace kliv
