// The trampoline of kliv: enters the entry point that the last jump named, until the program ends.
#include "frame/control.h"
#include "frame/error_stop.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "frontend/intro.h"
#include "levels/level_start.h"
#include "play/game_loop.h"

namespace kliv {
namespace {

// The cases need no break because an entry point leaves by an exception instead of returning; the
// line after the switch is reached only by an Entry value that has no case.
[[noreturn]] void enter(Program& p, Entry e) {
  switch (e) {
    case Entry::Startup:
      startup(p);
    case Entry::FullRestart:
      fullRestartReset(p);
      startup(p);
    case Entry::RestartEntry:
      restartEntry(p);
    case Entry::LevelStartFull:
      levelStartFull(p);
    case Entry::LevelStartRestart:
      levelStartRestart(p);
    case Entry::GameLoop:
      gameLoop(p);
  }
  fail("jump to an unknown entry point");
}

}  // namespace

// Each pass runs one entry point. A jump unwinds the stack back to this loop before the next one
// starts, so when startGame jumps out of the menu, the menu's frames are gone before the level
// begins, and long play does not nest calls.
int runKliv(Program& p, Entry first) {
  Entry next = first;
  for (;;) {
    try {
      enter(p, next);
    } catch (const JumpTo& jump) {
      next = jump.entry;
    } catch (const ProgramEnd& end) {
      return end.status;
    } catch (const RuntimeFailure& failure) {
      return errorStop(p, failure.cause);
    }
  }
}

}  // namespace kliv
