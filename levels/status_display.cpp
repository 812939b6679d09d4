// The status display of a level start: everything from the mode switch to the exit coming into
// view, with the band at the bottom that shows lives, time and the level's strengths.
#include <cmath>

#include "frame/pc/cp437.h"
#include "frame/program/program.h"
#include "levels/level_intro_page.h"
#include "levels/level_loader.h"
#include "levels/level_start.h"
#include "levels/status_band.h"
#include "play/bubble_look.h"
#include "play/exit_portal.h"

namespace kliv {
namespace {

// Strength 1 is 100 pixels; beyond 2 the bar is drawn full in a warning look.
constexpr float kBarScale = 100, kLongestStrength = 2;

// The band's top edge is drawn in deadly colours, so a bubble that touches it bursts.
void bandFrame(Pc& pc) {
  status_band::clear(pc);
  constexpr float colours[] = {4, 12, 14, 12, 4};
  for (int i = 0; i < 5; ++i) {
    const float y = status_band::kTop + static_cast<float>(i);
    pc.line(status_band::kLeft, y, status_band::kRight, y, colours[i]);
  }
}

void directionFrame(Program& p) {
  p.state.dirX = 0;
  p.state.dirY = 0;
  p.pc.filledBox(10, 420, 30, 440, 0);
  p.pc.line(9, 419, 31, 441, 10, LineKind::Box);
}

void lives(Program& p) {
  const GameState& g = p.state;
  Pc& pc = p.pc;
  pc.setCursor(27, 59);
  if (g.lives > 0) {
    pc.setTextColour(2);
    pc.printText("LEBEN: ", false);
    for (float x = bubble_look::kFirstLifeIconX; x <= bubble_look::lifeIconX(g.lives); x = x + bubble_look::kLifeIconStep)
      bubble_look::drawLifeIcon(pc, x, 1, 2);
  } else {
    pc.setTextColour(4);
    pc.printText("   LETZTES LEBEN!", false);
  }
}

void timeBar(Program& p) {
  const GameState& g = p.state;
  if (g.timeFlag != 1) return;
  p.pc.filledBox(0, 448, g.timeLeft, 463, 11);
  p.pc.line(0, 448, g.timeLeft + 1, 463, 2, LineKind::Box);
}

// One strength bar from x = 160 with its top at y: green (or the given colour) up to strength 2,
// beyond that the full width in a filled colour with an outline.
void strengthBar(Pc& pc, float value, float top, float colour, float overColour) {
  if (value == 0) return;
  const float magnitude = std::fabs(value);
  if (magnitude <= kLongestStrength) {
    pc.filledBox(160, top, 160 + kBarScale * magnitude, top + 6, colour);
  } else {
    pc.filledBox(160, top, 360, top + 6, overColour);
    pc.line(160, top, 360, top + 6, colour, LineKind::Box);
  }
}

void strengthBars(Program& p) {
  const GameState& g = p.state;
  Pc& pc = p.pc;
  pc.setCursor(27, 7);
  pc.setTextColour(14);
  pc.printText(cp437("Effektivität: "), true);
  pc.line(159, 416, 361, 431, 3, LineKind::Box);
  pc.line(260, 414, 260, 433, 14);  // the mark of strength 1
  strengthBar(pc, g.steeringAcceleration, 424, 10, 3);
  // A negative brake strength boosts instead of braking: it shows in the steering colour.
  strengthBar(pc, g.brakeStrength, 417, g.brakeStrength < 0 ? 10 : 12, 4);
}

void firstBubble(Program& p) {
  GameState& g = p.state;
  g.aspect = 1;
  g.wobblePhase = 0;
  g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, g.bubbleRadius, 1.0f, 1, 2);
}

}  // namespace

void statusDisplay(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.setMode(DisplayMode::High640x480);
  pc.clearScreen();
  pc.resetPalette();
  pc.setPaletteEntry(15, 0, 0, 0);
  pc.flushKeyboard();
  if (g.introFlag == 1) levelIntroPage(p);

  // The level is drawn unseen: every colour black, only the border keeps its colour.
  pc.clearScreen();
  for (int i = 0; i <= 15; ++i) pc.setPaletteEntry(static_cast<float>(i), 0, 0, 0);
  g.vx = 0;
  g.vy = 0;
  loadLevel(p);
  g.drawnVx = g.vx;
  g.drawnVy = g.vy;

  bandFrame(pc);
  directionFrame(p);
  lives(p);
  timeBar(p);
  strengthBars(p);
  firstBubble(p);

  g.exitAppearFlag = 1;
  paletteFade(p, 1);
  statusDisplayFinish(p);
}

void statusDisplayFinish(Program& p) {
  GameState& g = p.state;
  paletteFade(p, 2);
  if (g.exitAppearFlag == 1) {
    g.drawnSizeFactor = g.sizeFactor;
    exitPortalAnimation(p, g.exitX, g.exitY, 0);
    g.exitAppearFlag = 0;
  }
}

}  // namespace kliv
