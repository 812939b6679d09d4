// After the last level: the exit opens once more at the foot of the picture and the closing
// sequence runs as a program of its own.
#include <iostream>
#include <string>

#include "closing/launch_token.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/exit_portal.h"
#include "play/outcomes.h"

namespace kliv {

void finale(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  paletteFade(p, 1);
  pc.paint(g.exitX, g.exitY, 0, 0);
  exitPortalAnimation(p, 200, 359, 0);
  float units = 0.5f;
  pc.calibratedDelay(units, g.delayCount);
  pc.flushKeyboard();
  // How plopp ended is not our business; if it cannot start at all, the game just goes on.
  if (!pc.runProgram("PLOPP", std::string(kLaunchToken))) std::cerr << "kliv: the closing sequence PLOPP could not be started\n";
  jumpTo(Entry::RestartEntry);
}

}  // namespace kliv
