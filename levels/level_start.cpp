#include "levels/level_start.h"

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "levels/picture.h"
#include "play/bubble.h"
#include "play/keypad_indicator.h"
#include "play/ready_prompt.h"

namespace kliv {

void levelStartFull(Program& p) {
  GameState& g = p.state;
  g.positionTable.fill(0);
  g.directionTable.fill(0);
  g.introFlag = 1;
  levelStartRestart(p);
}

void levelStartRestart(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.files.close(2);  // a replay's recording may still be open; the level file needs the slot
  if (g.cheatMode == 1) g.lives = 5;
  statusDisplay(p);
  const bool replay = g.savedInputMode > 0;
  if (replay && !(p.observer && p.observer->supplyRecording(p)))
    pc.files.open(2, g.dataDir + "LEV_" + g.levelText + ".LOG");
  if (g.cheatMode == 1) g.timeFlag = 0;  // the bar stays drawn but no longer runs down
  bubbleDrawing(p);
  drawPicture(pc, 436, 473, "PICS\\DONEBY");
  readyPrompt(p);
  if (replay) drawKeypadFrame(p);
  jumpTo(Entry::GameLoop);
}

}  // namespace kliv
