// The fixed entry points of kliv and the one-way jumps to them. A jump abandons whatever runs
// (the rest of a game-loop pass, a menu, an animation) and the trampoline enters the point.
#pragma once

#include "frame/pc/transfer.h"

namespace kliv {

struct Program;

enum class Entry {
  Startup,            // program entry: the start-up sequence
  FullRestart,        // every field reset, files closed, start-up again
  RestartEntry,       // the graphics intro
  LevelStartFull,     // level start with its intro page
  LevelStartRestart,  // the same level again after a burst
  GameLoop,           // the game loop from its first step
};

struct JumpTo : ControlTransfer {
  Entry entry;
  explicit JumpTo(Entry e) : entry(e) {}
};

[[noreturn]] inline void jumpTo(Entry e) { throw JumpTo(e); }

// Runs kliv from an entry point (program entry for the program itself; tests and tools enter
// elsewhere) until it ends; returns the exit status.
int runKliv(Program& p, Entry first = Entry::Startup);

}  // namespace kliv
