#include "play/bubble.h"

#include <cmath>

#include "frame/pc/unfinished_picture.h"
#include "frame/program/program.h"
#include "play/bubble_look.h"
#include "play/collision.h"

namespace kliv {

namespace {

constexpr float kIdleTimeCompensation = 0.09f;
constexpr float kWobbleStep = 0.002f;
constexpr float kWobbleLimit = 0.1f;

}  // namespace

void redrawStep(Program& p) {
  GameState& g = p.state;
  g.verticalFlag = 0;
  g.horizontalFlag = 0;
  g.contactColour = 0;
  // Nothing changed since the last drawing: no scan, no drawing. Such a pass is much quicker, so
  // the time bar is given back most of the 0.1 the loop took from it.
  if (g.drawnVx == 0 && g.drawnVy == 0 && g.sizeFactor == g.drawnSizeFactor && g.bubbleX == g.lastDrawnX &&
      g.bubbleY == g.lastDrawnY) {
    g.timeLeft = g.timeLeft + kIdleTimeCompensation;
    return;
  }
  g.drawnVx = g.vx;
  g.drawnVy = g.vy;
  // Scanned while the old drawing is still there: its colours count as free.
  collisionScan(p);
  const UnfinishedPicture redrawing(p.pc);
  eraseBubble(p);
  bubbleDrawing(p);
}

void bubbleDrawing(Program& p) {
  GameState& g = p.state;
  g.aspect = 1.0f - std::fabs(g.wobblePhase);
  g.wobblePhase = g.wobblePhase + kWobbleStep;
  if (g.wobblePhase > kWobbleLimit) g.wobblePhase = -kWobbleLimit;
  g.drawnSizeFactor = g.sizeFactor;
  g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, g.bubbleRadius, g.aspect, 1, 2);
  g.lastDrawnX = g.bubbleX;
  g.lastDrawnY = g.bubbleY;
}

void eraseBubble(Program& p) {
  const GameState& g = p.state;
  bubble_look::draw(p.pc, g.lastDrawnX, g.lastDrawnY, g.bubbleRadius, g.aspect, 0, 0);
}

void drawSpokes(Program& p, float colour) {
  const GameState& g = p.state;
  const float r = g.bubbleRadius;
  // Angle 0 points up and the angles turn clockwise; the sixth spoke lies on the first.
  float a = 0;
  for (int i = 0; i < 6; ++i) {
    const float s = std::sin(a), c = std::cos(a);
    p.pc.line(g.bubbleX + s * r / 2.0f, g.bubbleY - c * r / 2.0f, g.bubbleX + s * r, g.bubbleY - c * r, colour);
    a = a + 1.256f;
  }
}

void popTones(Pc& pc) {
  for (float f = 50; f <= 300; f = f + 50) pc.playTone((100.0f + f) * 5.0f, (350.0f - f) / 1000.0f);
}

void popAnimation(Program& p) {
  eraseBubble(p);
  drawSpokes(p, 1);
  popTones(p.pc);
  drawSpokes(p, 0);
}

}  // namespace kliv
