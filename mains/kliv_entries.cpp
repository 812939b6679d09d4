/*
 * Ties front-end, level and play routines into one constant table, through which they can be
 * called without including their headers.
 */
#include "mains/kliv_entries.h"

#include "frontend/intro.h"
#include "frontend/joystick_calibration.h"
#include "frontend/level_codes.h"
#include "levels/level_start.h"
#include "play/game_loop.h"

namespace kliv {

const EntryTable& klivEntries() {
  // Static storage keeps the returned reference valid after the call; designators must follow
  // EntryTable's member order.
  static constexpr EntryTable table{
      .readLevelCodeFile = readLevelCodeFile,
      .joystickCalibration = joystickCalibration,
      .restartEntry = restartEntry,
      .levelStartFull = levelStartFull,
      .levelStartRestart = levelStartRestart,
      .gameLoopPass = gameLoopPass,
  };
  return table;
}

}  // namespace kliv
