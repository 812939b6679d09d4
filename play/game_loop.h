// The game loop: one pass after another, each paced by a floor on its length.
#pragma once

namespace kliv {

struct Program;

// One pass, ending with the wait that brings it up to its floor length; tools step the game
// with it.
void gameLoopPass(Program& p);
// Tells the observer, if any, after each pass.
[[noreturn]] void gameLoop(Program& p);
// After the steering: erases the previous direction line at (20, 430) and draws the current one.
void directionIndicator(Program& p);

}  // namespace kliv
