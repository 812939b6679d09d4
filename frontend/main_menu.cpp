/*
 * Draws the menu and turns keys into actions. menuEntry paints the items while their colour is
 * black and fades them in, then mainMenu loops over keys: first the cheat word, then the cheat
 * keys, then the items, and any other key is scolded unless it is a letter of the cheat word.
 * Starting a game and quitting leave by a jump or the program's end, while code entry and the
 * instruction pages return, so that restartEntry runs the closing part and enters the menu afresh.
 * The choice of level travels in currentLevel.
 */
#include "frontend/main_menu.h"

#include <string_view>

#include "frame/pc/cp437.h"
#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/key_input.h"
#include "frame/program/program.h"
#include "frontend/cheat_mode.h"
#include "frontend/code_entry.h"
#include "frontend/colour_ramps.h"
#include "levels/level_loader.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/float_loop.h"

namespace kliv {
namespace {

constexpr std::string_view kItems[] = {
    "            [1]························Neues Spiel beginnen",
    "            [2]························Levelkode eingeben",
    "            [3]························Im letzten kodierten Level fortfahren",
    "            [4]························Anleitung ansehen",
    "            [5]························Lösung des Level ansehen",
    "            [6]························Raus hier!",
};
constexpr std::string_view kDots = "························";
constexpr const char* kScolding = " SEEEEEHR einfallsreich, aber völlig Unsinnig!!!";

std::string lastCodeLine(const std::string& code) {
  return "!!!!!!!!!!   Letzter Levelkode: '" + code + "'   !!!!!!!!!!";
}

void clearMessageRow(Pc& pc) {
  pc.setTextColour(10);
  pc.setCursor(29, 1);
  pc.printText(std::string(79, ' '), false);
  pc.setCursor(29, 1);
}

void delay(Program& p, float units) { p.pc.calibratedDelay(units, p.state.delayCount); }

void menuEntry(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  if (g.currentLevel > g.lastLevel) g.currentLevel = g.lastLevel;
  g.aspect = 1, g.wobblePhase = 0;
  g.bubbleX = 270, g.bubbleY = 80, g.sizeFactor = 6;
  // The game's redraw step, collision scan included: kept on purpose (docs/departures.md), so the
  // title pictures keep this bubble's circle free.
  redrawStep(p);

  pc.setCursor(15, 1);
  pc.setTextColour(15);
  // The items are printed in black and stay unseen until the violet fade further down.
  pc.setPaletteEntry(15, 0, 0, 0);
  for (std::size_t i = 0; i < std::size(kItems); ++i) {
    pc.printText(cp437(kItems[i]), true);
    if (i + 1 < std::size(kItems)) pc.printText("", true);
  }
  // Item i stands on row 13 + 2 * i, so row 15 gives 1 and row 25 gives 6. The dots from column 16
  // and the digit in column 14 are printed again over the item text to give them their own
  // colours.
  for (int row = 15; row <= 25; row += 2) {
    pc.setTextColour(14);
    pc.setCursor(row, 16);
    pc.printText(cp437(kDots), true);
    pc.setTextColour(10);
    pc.setCursor(row, 14);
    pc.printNumber(static_cast<float>((row - 13) / 2), "#", true);
  }

  if (g.currentLevel > 0 && levelHasCode(g, g.currentLevel)) {
    const std::string m = lastCodeLine(levelCode(g, g.currentLevel));
    pc.setTextColour(10);
    // Prints ever longer endings of the line from column 1, so the text slides in from the left
    // with its end first. The full print after the loop completes it when a key broke off the
    // sliding.
    for (std::size_t i = 1; i <= m.size(); ++i) {
      pc.setCursor(29, 1);
      pc.printText(std::string_view(m).substr(m.size() - i), false);
      delay(p, 0.025f);
      if (!pc.readKey().empty()) break;  // a key ends the sliding and is not seen by the menu
    }
    pc.setCursor(29, 1);
    pc.printText(m, false);
  }

  if (g.cheatMode == 1) {
    // toggleCheatMode flips the flag, so it is set to 0 first; the call then leaves the cheat on
    // and redraws its line on the cleared screen.
    g.cheatMode = 0;
    toggleCheatMode(p);
  }
  floatLoop(0, 1, 0.02f, [&](float t) { menuViolet(pc, t); });
  g.cheatWindow.clear();
  pc.flushKeyboard();
}

void scold(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  clearMessageRow(pc);
  pc.printText(cp437(kScolding), false);
  // The bubble bursts, and the loop below blows it up again from size 1 to 6, wiping each outline
  // in colour 0 before drawing the next.
  popAnimation(p);
  g.drawnSizeFactor = 0.01f;
  g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
  floatLoop(1, 6, 0.2f, [&](float t) {
    bubble_look::draw(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1, 0, 0);
    g.bubbleRadius = bubble_look::kRadius * t;
    bubble_look::draw(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1, 1, 2);
    delay(p, 0.01f);
  });
  // The size is set back to exactly 6, whatever the steps of the loop ended on.
  g.sizeFactor = 6;
  clearMessageRow(pc);
  // Unlike the menu entry, this line also shows a code that begins with "*".
  if (g.currentLevel > 0 && !levelCode(g, g.currentLevel).empty())
    pc.printText(lastCodeLine(levelCode(g, g.currentLevel)), false);
  // A scolded key also breaks off a half-typed cheat word, which must then be typed from its first
  // letter.
  g.cheatWindow.clear();
  pc.flushKeyboard();
}

// Item 4: the three instruction pages, then back to the closing part of the intro.
void instructionPages(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  // The pages are stored as levels 100 to 102 and loadLevel goes by currentLevel, so the player's
  // level is put aside here and restored after the last page.
  const float remembered = g.currentLevel;
  for (int page = 100; page <= 102; ++page) {
    pc.filledBox(0, 150, 639, 479, 0);
    g.currentLevel = static_cast<float>(page);
    loadLevel(p);
    pc.flushKeyboard();
    waitKey(pc);
  }
  g.currentLevel = remembered;
}

[[noreturn]] void quit(Program& p, bool byEscape) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  if (byEscape) {
    clearMessageRow(pc);
    pc.printText(" Na gut! Das lasse ich gerade noch gelten...", false);
    delay(p, 2);
  }
  // Both text colours fade out before the bubble bursts, and the title's blues go last.
  floatLoop(63, 0, -0.25f, [&](float c) { pc.setPaletteEntry(10, 0, c, 0); });
  floatLoop(1, 0, -0.005f, [&](float t) { menuViolet(pc, t); });
  g.lastDrawnX = g.bubbleX, g.lastDrawnY = g.bubbleY;
  g.drawnSizeFactor = g.sizeFactor;
  g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
  popAnimation(p);
  floatLoop(1, 0, -0.005f, [&](float t) {
    pc.setPaletteEntry(1, 7 * t, 20 * t, 63 * t);
    pc.setPaletteEntry(2, 15 * t, 40 * t, 63 * t);
  });
  endProgram(0);
}

// These letters go unscolded because scold clears the cheat window, and the word could then never
// be completed. The length test keeps out keys reported as more than one character.
bool isCheatWordLetter(const std::string& key) {
  return key.size() == 1 && std::string_view(kCheatWord).find(key[0]) != std::string_view::npos;
}

}  // namespace

const std::string& levelCode(const GameState& g, float level) {
  // The result is a reference, so the empty answer must outlive the call.
  static const std::string kNone;
  const int i = static_cast<int>(level);
  if (i < 0 || static_cast<std::size_t>(i) >= g.levelCodes.size()) return kNone;
  return g.levelCodes[static_cast<std::size_t>(i)];
}

bool levelHasCode(const GameState& g, float level) { return hasAccessCode(g, static_cast<int>(level)); }

// Callers set currentLevel, and the input mode for a replay, beforehand; here the level is also
// recorded as the game's start level. The menu is faded out before the jump.
void startGame(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  pc.resetGraphicsViewport();
  floatLoop(1, 0, -0.005f, [&](float t) { menuViolet(pc, t); });
  floatLoop(63, 0, -0.25f, [&](float c) { pc.setPaletteEntry(10, 0, c, 0); });
  floatLoop(1, 0, -0.005f, [&](float t) { titleBlues(pc, t); });
  g.lives = 3;
  g.gameStartLevel = g.currentLevel;
  jumpTo(Entry::LevelStartFull);
}

void mainMenu(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  menuEntry(p);
  for (;;) {
    g.bubbleX = 270, g.bubbleY = 80, g.sizeFactor = 6;
    g.lastDrawnX = g.bubbleX, g.lastDrawnY = g.bubbleY;
    const std::string key = upperCase(waitKey(pc));

    // Six kept characters and the new key make the seven of the cheat word: after "XKOBOLD" the
    // window keeps "KOBOLD", and "E" completes it. Typing the word again switches the cheat off.
    const std::string window = g.cheatWindow.size() > 6 ? g.cheatWindow.substr(g.cheatWindow.size() - 6) : g.cheatWindow;
    g.cheatWindow = window + key;
    if (g.cheatWindow == kCheatWord) {
      // Collisions are back on whenever the cheat is switched, in either direction.
      g.collisionsOff = 0;
      toggleCheatMode(p);
      continue;
    }
    // Outside cheat mode these keys, like Enter below, fall through to the scolding.
    if ((key == "+" || key == "-") && g.cheatMode == 1) {
      cheatLevelSelection(p, key[0]);
      continue;
    }
    if (key == "\r" && g.cheatMode == 1) {
      cheatCollisionSwitch(p);
      continue;
    }
    const bool item = key.size() == 1 && key[0] >= '1' && key[0] <= '6';
    const bool escape = key == "\x1b";
    if (!item && !escape) {
      if (!isCheatWordLetter(key)) scold(p);
      continue;
    }
    pc.playTone(1000, 1);
    pc.playTone(2000, 1);
    pc.playTone(3000, 1);
    switch (escape ? '6' : key[0]) {
      // Cases that call startGame need no break, as it does not return.
      case '1':
        g.currentLevel = 0;
        g.levelChosenByCheat = false;
        startGame(p);
      case '2':
        codeEntry(p);
        return;
      // Starts at currentLevel as it stands: the closing part has lowered it to a level with a
      // code or to 0, and the cheat may have changed it since.
      case '3':
        startGame(p);
      case '4':
        instructionPages(p);
        return;
      case '5':
        // The steering device is put aside before replay mode overwrites it.
        g.savedInputMode = g.inputMode;
        g.inputMode = kReplay;
        startGame(p);
      default:
        quit(p, escape);
    }
  }
}

}  // namespace kliv
