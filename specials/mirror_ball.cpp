// Behaviour 3, every pass: a second ball that copies the bubble's motion, scaled by the level's
// steering acceleration less 2.5 (so a gentle level makes it move against the bubble). Anything
// it touches, the bubble included, draws lightning to the bubble and bursts it; steered off the
// screen it vanishes, the behaviour ends and reversed steering and brake become normal. Its
// set-up (first pass after a level load) places it at the upper left.
#include <cmath>

#include "frame/pc/numbers.h"
#include "frame/program/program.h"
#include "play/float_loop.h"
#include "play/outcomes.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kBallRadius = 10;
constexpr float kStartX = 21, kStartY = 126;
// One pixel below the start: the first pass always draws the ball.
constexpr float kDrawnStartY = 125;
// Steering accelerations of this magnitude leave the ball where it is.
constexpr float kStillAcceleration = 2.5f;
constexpr int kSparks = 251;
// The probes: four on the axes at the radius, four on the diagonals at 7 pixels each way.
constexpr float kProbes[8][2] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {7, 7}, {-7, 7}, {7, -7}, {-7, -7}};

// 4, 6, 12 or 14: the colours of lightning and sparkle. The two draws in reading order.
float sparkColour(Pc& pc) {
  const float dark = static_cast<float>(roundToInt(pc.random()));
  const float light = static_cast<float>(roundToInt(pc.random()));
  return 12 - 8 * dark + 2 * light;
}

[[noreturn]] void strike(Program& p, float bx, float by) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.circle(bx, by, kBallRadius, 6);
  pc.circle(bx, by, kBallRadius, 4);
  for (int i = 0; i < kSparks; ++i) {
    const float a = 7 * pc.random();
    const float tipX = g.bubbleX - 5 * sinSingle(a);
    const float tipY = g.bubbleY - 5 * cosSingle(a) * g.aspect;
    pc.line(bx, by, tipX, tipY, sparkColour(pc));
  }
  burst(p);
}

void vanish(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  float& ballX = g.positionTable[0];
  float& ballY = g.directionTable[0];
  ballX = g.positionTable[1];
  ballY = g.directionTable[1];
  for (int i = 0; i < kSparks; ++i) {
    const float r = kBallRadius * pc.random();
    pc.circle(ballX, ballY, r, sparkColour(pc));
  }
  pc.circle(ballX, ballY, kBallRadius, 0);
  for (float f = 50; f <= 300; f += 50) pc.playTone((f + 100) * 5, (350 - f) / 1000);
  floatLoop(0, kBallRadius, 0.2f, [&](float r) { pc.circle(ballX, ballY, r, 0); });
  g.specialNumber = 0;
  // Levels start with reversed steering that only the ball's departure puts right.
  g.steeringAcceleration = std::fabs(g.steeringAcceleration);
  g.brakeStrength = std::fabs(g.brakeStrength);
}

}  // namespace

void mirrorBall(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  float& ballX = g.positionTable[0];
  float& ballY = g.directionTable[0];
  float& drawnX = g.positionTable[1];
  float& drawnY = g.directionTable[1];
  float& speedFactor = g.positionTable[2];
  if (g.firstPass == 0) {
    ballX = kStartX;
    ballY = kStartY;
    drawnX = kStartX;
    drawnY = kDrawnStartY;
    g.firstPass = 1;
    speedFactor = std::fabs(g.steeringAcceleration) - kStillAcceleration;
  }

  ballX = ballX + g.vx * speedFactor;
  ballY = ballY + g.vy * speedFactor;
  const float roundX = static_cast<float>(roundToInt(ballX));
  const float roundY = static_cast<float>(roundToInt(ballY));
  if (roundX == drawnX && roundY == drawnY) return;

  pc.circle(drawnX, drawnY, kBallRadius, 0);
  // Off-screen probes read -1, so a ball half off the screen that also touches something still
  // sums above 0 and strikes.
  int sum = 0;
  for (const auto& probe : kProbes) sum += pc.point(ballX + probe[0], ballY + probe[1]);
  if (sum > 0) strike(p, ballX, ballY);
  if (sum < 0) {
    vanish(p);
    return;
  }
  drawnX = roundX;
  drawnY = roundY;
  const float colour = 12 + 2 * static_cast<float>(roundToInt(pc.random()));
  pc.circle(ballX, ballY, kBallRadius, colour);
}

}  // namespace kliv
