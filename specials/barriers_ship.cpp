// Behaviour 5: laser barriers, gates and the ship. Runs every pass (set-up on the first pass after
// a level load). Six deadly barriers at x = 305..405 flicker until the ship has come; the first
// rebound anywhere grinds open the two gates the level draws (at the floor left of the barriers
// and at the top at x = 100); a bubble that then reaches the top left corner is shut in between
// two red bars while a ship glides in along the top edge, beams the barriers away and leaves.
// Then the behaviour ends and the pass starts afresh, so the level plays on without barriers.
#include <cmath>

#include "frame/pc/numbers.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "levels/picture.h"
#include "play/float_loop.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kFree = 0, kWall = 7, kBar = 12;

constexpr const char* kShip = "PICS\\NCC1701";

// Barrier i is the line x = 305 + 20i from y = 0 to 389, its foot at y = 402.
constexpr int kBarriers = 6;
constexpr float kBarrierX = 305, kBarrierPitch = 20, kBarrierBottom = 389, kFootY = 402;
// The two colours a barrier flips between (both deadly): bright while the pixel at its top is
// darker than 14, dark once it is 14 or 15.
constexpr float kBright = 14, kDarkStep = 10;

// The gates: the lower one at x = 275..295 slides down from y = 391..400 and sinks away down to
// 409; the upper one at x = 100..110 is cleared from y = 0 to 29.
constexpr float kLowerLeft = 275, kLowerRight = 295, kLowerTop = 390, kLowerSlide = 399;
constexpr int kLowerRows = 19, kLowerSlideRows = 10;
constexpr float kUpperLeft = 100, kUpperRight = 110;
constexpr int kUpperRows = 30;
constexpr int kRumbleTones = 101;

// The corner spot that calls the ship, and the bars that shut the bubble in there.
constexpr float kCornerX = 26, kCornerReach = 10, kCornerBelow = 65;
constexpr float kBarLeft = 10, kBarRight = 40, kUpperBarTop = 38, kLowerBarTop = 73, kBarRows = 2;

// The ship moves along the top edge: rows 0..27; it stops with its top left at x = 150, where its
// emitter lens is at the beam origin.
constexpr float kShipBottom = 27, kShipStop = 150, kDepartFrom = 152, kDepartTo = 500, kShipRight = 596;
constexpr float kBeamX = 238, kBeamY = 20;
// The first beam hits a spot in the middle of the screen and lights the area around it.
constexpr float kSpotX = 293, kSpotY = 186;
constexpr float kSpotLeft = 266, kSpotTop = 179, kSpotRight = 300, kSpotBottom = 193, kSpotW = 34, kSpotH = 14;
constexpr int kFirstBeamSteps = 81, kSpotFilledFrom = 50, kBarrierBeamSteps = 76;
// A barrier beam ends a little below the barrier's foot.
constexpr float kBarrierBeamY = 404;
// The glow at a barrier's foot, and the strips that wipe the barrier from below.
constexpr float kFootRadius = 8, kFootAspect = 0.925f;
constexpr float kWipeHalfWidth = 10, kWipeFrom = 409, kWipeStep = 5, kWipeRows = 4, kWipeDownTo = -10;

void delay(Program& p, float units) { p.pc.calibratedDelay(units, p.state.delayCount); }

// 12 or 14, both deadly.
float randomColour(Pc& pc) { return 12 + 2 * static_cast<float>(roundToInt(pc.random())); }

float roundedHz(float f) { return static_cast<float>(roundToInt(f)); }

void alarm(Pc& pc) {
  pc.playTone(6000, 2);
  pc.playTone(4500, 1);
}

void beamTones(Pc& pc) {
  pc.playTone(roundedHz(700 * pc.random() + 4500), 0.08f);
  pc.playTone(roundedHz(4000 - 400 * pc.random()), 0.07f);
  pc.playTone(roundedHz(300 * pc.random() + 3500), 0.06f);
}

// The bubble stops where it is; the indicator shows it.
void halt(Program& p) {
  p.state.vx = 0;
  p.state.vy = 0;
  directionIndicator(p);
}

float barrierX(int i) { return kBarrierX + kBarrierPitch * static_cast<float>(i); }

void flicker(Pc& pc) {
  const float k = kBarrierPitch * static_cast<float>(truncToInt(5.9f * pc.random()));
  const float c = static_cast<float>(pc.point(kBarrierX + k, 0));
  pc.line(kBarrierX + k, 0, kBarrierX + k, kBarrierBottom, kBright - kDarkStep * static_cast<float>(truncToInt(c / 14)));
}

void openGates(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  alarm(pc);
  g.directionTable[0] = 1;
  halt(p);
  // The gate the level draws across y = 391..400 moves down nine rows, then sinks row by row.
  for (int i = 1; i <= kLowerRows; ++i) {
    const float row = static_cast<float>(i);
    pc.line(kLowerLeft, kLowerTop + row, kLowerRight, kLowerTop + row, kFree);
    if (i <= kLowerSlideRows) pc.line(kLowerLeft, kLowerSlide + row, kLowerRight, kLowerSlide + row, kWall);
    delay(p, 0.05f);
  }
  for (int i = 0; i < kUpperRows; ++i) {
    const float row = static_cast<float>(i);
    pc.line(kUpperLeft, row, kUpperRight, row, kFree);
    delay(p, 0.05f);
    pc.playTone(roundedHz(150 * pc.random() + 90), 0.05f);
    pc.playTone(90, 0.05f);
  }
  for (int i = 0; i < kRumbleTones; ++i) pc.playTone(roundedHz(250 * pc.random() + 90), 0.05f);
}

void firstBeam(Program& p) {
  Pc& pc = p.pc;
  for (int k = 0; k < kFirstBeamSteps; ++k) {
    pc.line(kBeamX, kBeamY, kSpotX, kSpotY, randomColour(pc));
    if (k >= kSpotFilledFrom) {
      pc.filledBox(kSpotLeft, kSpotTop, kSpotRight, kSpotBottom, randomColour(pc));
    } else {
      const float x = kSpotLeft + kSpotW * pc.random();
      const float y = kSpotTop + kSpotH * pc.random();
      pc.pset(x, y, randomColour(pc));
    }
    beamTones(pc);
  }
  pc.line(kBeamX, kBeamY, kSpotX, kSpotY, kFree);
  pc.filledBox(kSpotLeft, kSpotTop, kSpotRight, kSpotBottom, kFree);
  delay(p, 0.15f);
}

void beamAway(Program& p, int i) {
  Pc& pc = p.pc;
  const float x = barrierX(i);
  for (int k = 0; k < kBarrierBeamSteps; ++k) {
    pc.line(kBeamX, kBeamY, x, kBarrierBeamY, randomColour(pc));
    beamTones(pc);
  }
  pc.line(kBeamX, kBeamY, x, kBarrierBeamY, kFree);
  // The foot glows from white down to dark grey and back, each ring filled in its own colour.
  floatLoop(-7, 7, 0.5f, [&](float k) {
    const float colour = static_cast<float>(roundToInt(15 - std::fabs(k)));
    pc.circle(x, kFootY, kFootRadius, colour, std::nullopt, kFootAspect);
    pc.paint(x, kFootY, colour, colour);
    pc.playTone(roundedHz(250 * pc.random() + 50), 0.08f);
    pc.playTone(roundedHz(250 * pc.random() + 50), 0.07f);
  });
  for (float y = kWipeFrom; y >= kWipeDownTo; y -= kWipeStep)
    pc.filledBox(x - kWipeHalfWidth, y - kWipeRows, x + kWipeHalfWidth, y, kFree);
}

[[noreturn]] void shipSequence(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.filledBox(kBarLeft, kUpperBarTop, kBarRight, kUpperBarTop + kBarRows, kBar);
  pc.filledBox(kBarLeft, kLowerBarTop, kBarRight, kLowerBarTop + kBarRows, kBar);
  alarm(pc);
  g.positionTable[0] = 1;
  halt(p);
  for (float s = 0; s <= kShipStop; s += 2) {
    drawPicture(pc, s, 0, kShip);
    pc.line(s - 2, 0, s - 1, kShipBottom, kFree, LineKind::Box);
  }
  delay(p, 0.5f);
  firstBeam(p);
  for (int i = 0; i < kBarriers; ++i) beamAway(p, i);
  delay(p, 0.15f);
  for (float s = kDepartFrom; s <= kDepartTo; s += 4) {
    pc.filledBox(s - 5, 0, s - 1, kShipBottom, kFree);
    drawPicture(pc, s, 0, kShip);
  }
  pc.filledBox(kDepartTo, 0, kShipRight, kShipBottom, kFree);
  g.specialNumber = 0;
  // The sequence held the game loop for seconds: the pass it interrupted is not finished, the
  // loop begins anew.
  jumpTo(Entry::GameLoop);
}

}  // namespace

void barriersAndShip(Program& p) {
  GameState& g = p.state;
  float& gatesOpen = g.directionTable[0];
  float& shipCalled = g.positionTable[0];
  if (g.firstPass == 0) {
    gatesOpen = 0;
    g.firstPass = 1;
    shipCalled = 0;
  }
  if (std::fabs(g.bubbleX - kCornerX) < kCornerReach && g.bubbleY < kCornerBelow && shipCalled == 0 && gatesOpen == 1)
    shipSequence(p);
  if (shipCalled == 0) flicker(p.pc);
  if (gatesOpen == 0 && (g.verticalFlag == 1 || g.horizontalFlag == 1)) openGates(p);
}

}  // namespace kliv
