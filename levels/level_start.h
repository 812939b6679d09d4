// From the decision to play a level to the first pass of the game loop.
#pragma once

namespace kliv {

struct Program;

// A level reached for the first time in a game: shows its intro page first.
[[noreturn]] void levelStartFull(Program& p);
// A new attempt at the same level.
[[noreturn]] void levelStartRestart(Program& p);
// Mode, intro page, level, status band, bubble, fades and the exit coming into view.
void statusDisplay(Program& p);
// The last two steps of the status display: the game palette at once, the exit coming into view
// when the exit-appear flag is set. Also used by the game-over scene.
void statusDisplayFinish(Program& p);

}  // namespace kliv
