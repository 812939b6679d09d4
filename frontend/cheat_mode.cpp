/*
 * Switches the cheat on and off and carries out its keys, keeping everything in GameState, where
 * the menu reads it back. The main menu calls the level and collision functions only while
 * cheatMode is 1; they do not test it themselves. The level chosen here stays in currentLevel,
 * from which startGame begins.
 */
#include "frontend/cheat_mode.h"

#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "frontend/main_menu.h"
#include "play/float_loop.h"

namespace kliv {
namespace {

// These 54 characters start in column 1, so the word for the collision state begins in column 55,
// where cheatCollisionSwitch later overwrites it alone.
constexpr const char* kHeader = " Cheatmodus:   +/- = LEVELWAHL     ENTER = KOLLISION [";
constexpr std::size_t kLongestCode = 28;

}  // namespace

void toggleCheatMode(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  // The flag must be 0 or 1 for this flip to work.
  g.cheatMode = 1 - g.cheatMode;
  floatLoop(0, 63, 0.2f, [&](float t) { pc.setPaletteEntry(16, 0, t, 0); });
  pc.setTextColour(14);
  pc.setCursor(13, 1);
  if (g.cheatMode == 1) {
    pc.printText(kHeader, false);
    pc.printText(g.collisionsOff == 0 ? "AN ]" : "AUS]", true);
  } else {
    pc.printText(std::string(70, ' '), true);
  }
  floatLoop(63, 0, -0.2f, [&](float t) { pc.setPaletteEntry(16, 0, t, 0); });
}

void cheatLevelSelection(Program& p, char key) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  g.levelChosenByCheat = true;
  if (key == '+') {
    g.currentLevel += 1;
    // With lastLevel 30, "+" on 30 gives 31 and wraps to 0; "-" on 0 gives -1 and wraps to 30.
    if (g.currentLevel > g.lastLevel) g.currentLevel = 0;
  } else {
    g.currentLevel -= 1;
    if (g.currentLevel < 0) g.currentLevel = g.lastLevel;
  }
  // The line is 79 characters wide with the code padded to 28; a longer code cannot be shown.
  const std::string& code = levelCode(g, g.currentLevel);
  // The test must come before the padding below, whose unsigned subtraction would wrap round for a
  // longer code.
  if (code.size() > kLongestCode)
    fail("level " + std::to_string(static_cast<int>(g.currentLevel)) + ": access code longer than " +
         std::to_string(kLongestCode) + " characters cannot be shown");
  pc.setCursor(29, 1);
  pc.setTextColour(10);
  pc.printText("!!!!!!!!!!   LEVEL: ", false);
  pc.printNumber(g.currentLevel, "###", false);
  pc.printText("  Levelkode: '" + code + "'   !!!!!!!!!!" + std::string(kLongestCode - code.size(), ' '), false);
  pc.playTone(900, 0.3f);
}

void cheatCollisionSwitch(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  g.collisionsOff = 1 - g.collisionsOff;
  pc.setCursor(13, 55);
  pc.setTextColour(14);
  pc.printText(g.collisionsOff == 0 ? "AN " : "AUS", true);
  pc.playTone(900, 0.3f);
}

}  // namespace kliv
