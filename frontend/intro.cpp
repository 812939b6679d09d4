#include "frontend/intro.h"

#include "frame/pc/cp437.h"
#include "frame/program/program.h"
#include "frontend/colour_ramps.h"
#include "frontend/main_menu.h"
#include "levels/picture.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/float_loop.h"

namespace kliv {
namespace {

void plainOutline(Pc& pc, float x, float y, float r, float colour) {
  bubble_look::draw(pc, x, y, r, 1, colour, colour == 0 ? 0 : 2);
}

// Consumes a waiting key; true means the animation is cut short.
bool keyPressed(Pc& pc) { return !pc.readKey().empty(); }

// The title pictures fade in, a pipe rises from the bottom edge and blows the bubble, which
// floats up between the two pictures while the pipe sinks away; returns early when a key skips
// the rest.
void introAnimation(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  g.cheatWindow.clear();
  pc.setMode(DisplayMode::High640x480);
  g.lives = 0;
  pc.flushKeyboard();
  pc.clearScreen();
  pc.resetPalette();
  pc.setPaletteEntry(7, 55, 55, 58);
  pc.setPaletteEntry(8, 50, 35, 23);
  for (int entry : {16, 1, 2, 9, 3, 11}) pc.setPaletteEntry(entry, 0, 0, 0);
  drawPicture(pc, 120, 40, "PICS\\K_");
  drawPicture(pc, 350, 40, "PICS\\_IV");

  floatLoop(0, 1, 0.02f, [&](float t) {
    float units = 0.01f;
    pc.calibratedDelay(units, g.delayCount);
    titleBlues(pc, t);
    pc.setPaletteEntry(9, 0, 20 * t, 63 * t);
    pc.setPaletteEntry(3, 0, 45 * t, 63 * t);
    pc.setPaletteEntry(11, 0, 63 * t, 63 * t);
  });

  g.bubbleX = 220, g.bubbleY = 450;
  g.sizeFactor = 0.1f, g.bubbleRadius = 0.01f;
  g.lastDrawnX = 220, g.lastDrawnY = 450;
  g.drawnSizeFactor = 0.1f, g.aspect = 1, g.wobblePhase = 0;

  for (int y = 479; y >= 450; --y) {
    if (keyPressed(pc)) return;
    pc.line(210, y, 230, y, 1);
    pc.line(211, y, 228, y, 9);
    pc.line(213, y, 225, y, 3);
    pc.line(216, y, 221, y, 11);
    pc.line(216, y, 220, y, 15);
    float units = 0.025f;
    pc.calibratedDelay(units, g.delayCount);
  }

  plainOutline(pc, 220, 450, 0.01f, 1);
  g.drawnSizeFactor = 0.1f, g.bubbleRadius = 1;
  g.lastDrawnX = g.bubbleX, g.lastDrawnY = g.bubbleY;

  // Blowing: the bubble's lowest point stays on the pipe's top. The loop leaves the size factor
  // at its first value above 4, which the flight starts from.
  float t = 0.1f;
  for (; t <= 4; t += 0.1f) {
    plainOutline(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 0);
    g.sizeFactor = t;
    if (keyPressed(pc)) return;
    g.bubbleRadius = bubble_look::kRadius * t;
    g.bubbleY = 449 - 10 * t;
    plainOutline(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1);
  }
  g.sizeFactor = t;

  const float t0 = g.sizeFactor;
  const float d = t0 - 6;
  const float dx = (270 - g.bubbleX) / 50, dy = (80 - g.bubbleY) / 50;
  for (int i = 1; i <= 50; ++i) {
    plainOutline(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 0);
    if (keyPressed(pc)) return;
    g.sizeFactor = (1 - static_cast<float>(i) / 50) * d + 6;
    g.bubbleX += dx;
    g.bubbleY += dy;
    g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
    plainOutline(pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1);
    float units = 0.025f;
    pc.calibratedDelay(units, g.delayCount);
  }

  for (int y = 450; y <= 479; ++y) {
    if (keyPressed(pc)) return;
    pc.line(210, y, 230, y, 0);
    float units = 0.01f;
    pc.calibratedDelay(units, g.delayCount);
  }
}

}  // namespace

void introClosingPart(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  pc.filledBox(0, 150, 639, 479, 0);  // still clipped to the menu's viewport on a return
  g.savedInputMode = 0;
  // The credit picture reaches below the menu's viewport: drawn inside it, it would fail its fit
  // test and ring the error bell on every return to the menu, where nothing failed
  // (docs/departures.md).
  pc.resetGraphicsViewport();
  drawPicture(pc, 438, 475, "PICS\\DONEBY");
  pc.setGraphicsViewport(0, 0, 639, 474);
  pc.setCursor(11, 1);
  pc.setTextColour(9);
  pc.printText("  ,, DIE KLEINE SEIFENBLASE AUF IHRER ABENTEUERLICHEN SUCHE NACH IHRER MUTTER ''", true);
  if (g.currentLevel > g.lastLevel) g.currentLevel = g.lastLevel;
  while (g.currentLevel > 0 && !levelHasCode(g, g.currentLevel)) g.currentLevel -= 1;
}

void restartEntry(Program& p) {
  introAnimation(p);
  for (;;) {
    introClosingPart(p);
    mainMenu(p);  // returns when the menu wants the closing part again
  }
}

}  // namespace kliv
