// Program entry of kliv: the text-mode title, the delay calibration, the level codes and the
// question whether a joystick or the keyboard steers.
#pragma once

namespace kliv {

struct Program;

// Runs the start-up sequence and continues into the graphics intro; never returns.
[[noreturn]] void startup(Program& p);
// Every field back to its initial value and every file closed, ready for start-up again.
void fullRestartReset(Program& p);

// The start-up's preparation without its screens and questions, for runs that enter a level
// directly (the play tools, tests, benchmarks): the delay calibrated, the level codes read,
// keyboard steering. The random generator keeps its initial state, so that such a run flies
// the same whatever the start-up would have drawn from the clock.
void prepareWithoutStartup(Program& p);
// A game of one level entered from outside the front end, as the menu's start leaves it: level
// is the current and the start level, three lives, no cheat, collisions on; inputMode steers.
void enterLevel(Program& p, int level, float inputMode);
// The same level played as a replay of its recording, as the menu's replay choice leaves it:
// the steering device put aside until the replay ends.
void enterReplay(Program& p, int level);

}  // namespace kliv
