// The game loop: one pass after another, no wait of its own.
#pragma once

namespace kliv {

struct Program;

// One pass in its thirteen steps; tools step the game with it.
void gameLoopPass(Program& p);
// Tells the observer, if any, after each pass.
[[noreturn]] void gameLoop(Program& p);
// Step 10 of a pass: erases the previous direction line at (20, 430) and draws the current one.
void directionIndicator(Program& p);

}  // namespace kliv
