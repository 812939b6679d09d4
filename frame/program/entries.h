// The routines of the front end, the levels and play that the start-up and the trampoline enter.
// They live in layers above this one, so the program's main fills in the table and hands it over
// with the Program; the frame never includes them.
#pragma once

namespace kliv {

struct Program;

struct EntryTable {
  using Routine = void (*)(Program&);
  // Start-up's steps that belong to the front end.
  Routine readLevelCodeFile = nullptr;
  Routine joystickCalibration = nullptr;
  // Entry points of the trampoline; the first three never return (they end in a jump).
  Routine restartEntry = nullptr;       // the graphics intro
  Routine levelStartFull = nullptr;     // a level with its intro page
  Routine levelStartRestart = nullptr;  // the same level again after a burst
  Routine gameLoopPass = nullptr;       // one pass of the game loop; returns at its end
};

}  // namespace kliv
