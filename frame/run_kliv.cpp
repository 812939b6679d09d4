// The trampoline of kliv: enters the entry point that the last jump named, until the program ends.
#include <iostream>

#include "frame/control.h"
#include "frame/error_stop.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "levels/level_start.h"
#include "play/game_loop.h"

namespace kliv {
namespace {

const char* entryName(Entry e) {
  switch (e) {
    case Entry::Startup: return "start-up";
    case Entry::FullRestart: return "full restart";
    case Entry::JoystickCalibration: return "joystick calibration";
    case Entry::RestartEntry: return "intro";
    case Entry::LevelStartFull: return "level start";
    case Entry::LevelStartRestart: return "level restart";
    case Entry::GameLoop: return "game loop";
  }
  return "?";
}

[[noreturn]] void enter(Program& p, Entry e) {
  switch (e) {
    case Entry::Startup:
      startup(p);
    case Entry::FullRestart:
      fullRestartReset(p);
      startup(p);
    case Entry::LevelStartFull:
      levelStartFull(p);
    case Entry::LevelStartRestart:
      levelStartRestart(p);
    case Entry::GameLoop:
      gameLoop(p);
    default:
      break;
  }
  // The intro and the menu are not part of this build yet.
  std::cerr << "kliv: the " << entryName(e) << " is not built yet\n";
  endProgram(70);
}

}  // namespace

int runKliv(Program& p) {
  Entry next = Entry::Startup;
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
