#include "play/game_loop.h"

#include <cmath>
#include <string>

#include "frame/program/program.h"
#include "levels/status_band.h"
#include "play/bubble.h"
#include "play/outcomes.h"
#include "play/sign.h"
#include "play/steering.h"
#include "specials/special_dispatch.h"

namespace kliv {
namespace {

constexpr char kEscape = 27;
// The indicator's fixed point and its length per axis.
constexpr float kIndicatorX = 20, kIndicatorY = 430, kIndicatorLength = 10;

void timeLimit(Program& p) {
  GameState& g = p.state;
  if (g.timeFlag != 1) return;
  p.pc.line(g.timeLeft, 449, g.timeLeft, 462, 4);
  g.timeLeft = g.timeLeft - 0.1f;
  if (g.timeLeft <= 0) burst(p);
}

// Gravity or lift, then both frictions, then the drift: each in single precision and in this
// order, because a recording replays only if every pass computes exactly the same floats.
void motion(GameState& g) {
  g.bubbleY = g.bubbleY + g.vy;
  g.bubbleX = g.bubbleX + g.vx;
  // The flag is the one the scans of the previous pass left: no gravity right after a rebound.
  if (g.verticalForce != 0 && g.verticalFlag == 0) g.vy = g.vy + 0.05f * g.verticalForce;
  if (g.verticalFriction != 0) {
    const float threshold = 0.04f * g.verticalFriction;
    if (std::fabs(g.vy) > threshold)
      g.vy = g.vy - sgn(g.vy) * 0.04f * g.verticalFriction;
    else
      g.vy = 0;
  }
  if (std::fabs(g.vx) > 0.04f * g.horizontalFriction)
    g.vx = g.vx - sgn(g.vx) * 0.04f * g.horizontalFriction;
  else
    g.vx = 0;
  g.vx = g.vx + g.horizontalDrift;
}

void steering(Program& p) {
  const float mode = p.state.inputMode;
  p.state.steeringCode = 0;  // an input mode that steers nothing leaves code 0
  if (mode == kKeyboard)
    keyboardSteering(p);
  else if (mode == kJoystick)
    joystickSteering(p);
  else if (mode == kReplay)
    replaySteering(p);
}

// The time bar and the direction indicator draw in every pass, moving or not: they do not make
// a pass a drawing pass for the pace.
void statusStep(Program& p, void (*step)(Program&)) {
  const uint64_t work = p.pc.drawingWork;
  step(p);
  p.pc.drawingWork = work;
}

void speedLimit(GameState& g) {
  if (std::fabs(g.vy) / 2 > g.bubbleRadius) g.vy = sgn(g.vy) * 2 * g.bubbleRadius;
  if (std::fabs(g.vx) / 2 > g.bubbleRadius) g.vx = sgn(g.vx) * 2 * g.bubbleRadius;
}

}  // namespace

void directionIndicator(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.line(kIndicatorX, kIndicatorY, kIndicatorX + kIndicatorLength * g.dirX, kIndicatorY + kIndicatorLength * g.dirY, 0);
  g.dirX = g.vx;
  g.dirY = g.vy;
  // The larger component becomes 1: the indicator shows the direction, not the speed.
  if (std::fabs(g.vx) > std::fabs(g.vy) && g.vx != 0) {
    g.dirY = g.vy / std::fabs(g.vx);
    g.dirX = sgn(g.vx);
  } else if (std::fabs(g.vx) < std::fabs(g.vy) && g.vy != 0) {
    g.dirX = g.vx / std::fabs(g.vy);
    g.dirY = sgn(g.vy);
  } else {
    g.dirX = sgn(g.dirX);
    g.dirY = sgn(g.dirY);
  }
  pc.line(kIndicatorX, kIndicatorY, kIndicatorX + kIndicatorLength * g.dirX, kIndicatorY + kIndicatorLength * g.dirY, 14);
}

void gameLoopPass(Program& p) {
  GameState& g = p.state;
  // Keys that fall due while a pass works arrive at its length wait, so the Esc test below sees
  // every key pressed since the previous pass steered. The hold goes on into the next pass
  // until that wait; only a way out of the loop lets the keys through at once.
  p.pc.keyboard.hold();
  ReleaseOnTransfer release(p.pc.keyboard);
  // Any other key taken here is lost on purpose: the keyboard steering empties the buffer anyway.
  if (p.pc.readKey() == std::string(1, kEscape)) escHandling(p);
  statusStep(p, timeLimit);
  motion(g);
  redrawStep(p);
  // A replay ends at any key: its pass waits just before the replay steering's key test, so that
  // the test sees what was pressed meanwhile (the Esc test above takes a key only when it is Esc).
  const bool replay = g.inputMode == kReplay;
  if (replay) p.pc.passLengthWait();
  steering(p);
  statusStep(p, directionIndicator);
  speedLimit(g);
  if (g.specialNumber > 0) specialBehaviour(p);
  p.pc.playView = {true, g.lastDrawnX, g.lastDrawnY, g.bubbleRadius, static_cast<int>(status_band::kTop) - 1};
  if (!replay) p.pc.passLengthWait();
}

}  // namespace kliv
