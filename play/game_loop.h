// The game loop: one pass after another, each paced by a floor on its length.
#pragma once

namespace kliv {

struct Program;

// One pass, ending with the wait that brings it up to its floor length. The trampoline runs the
// loop pass by pass (frame/program/run_kliv.cpp), so that a partial run can stop between two passes.
void gameLoopPass(Program& p);
// After the steering: erases the previous direction line at (20, 430) and draws the current one.
void directionIndicator(Program& p);

}  // namespace kliv
