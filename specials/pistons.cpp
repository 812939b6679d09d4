// Behaviour 2: pistons and closing jaws. Runs every pass (set-up on the first pass after a level
// load draws the pistons). Eight deadly pistons hang from the top edge; only those beside the
// bubble stab down and pull back while it is in the upper corridor. A pair of deadly jaws at
// x = 550 closes in step with the bubble's x while it is right of 400 in the lower half. A
// bubble at rest is scanned here, since a piston may reach it without the redraw step noticing.
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "frame/pc/numbers.h"
#include "frame/program/program.h"
#include "play/collision.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kFree = 0;

// Piston i: x from 50i + 100, six pixels wide, from the top down to 100 + |F(i)|, in a deadly
// colour; it moves by a strip of four rows per pass.
constexpr int kPistons = 8;
constexpr float kPistonPitch = 50, kPistonLeft = 100, kPistonWidth = 5, kPistonBase = 100;
constexpr float kPistonColour = 12;
constexpr float kStripRows = 3, kRootTop = 95, kRootBottom = 103;
// Signed extent: positive while extending, negative while retracting, never 0.
constexpr int kExtentStep = 3, kLongest = 50, kRootRepaintBelow = 5;
// The corridor whose pistons move, and the tip-scan window around the piston in its column.
constexpr float kCorridorLeft = 25, kCorridorBottom = 160;
constexpr float kColumnOrigin = 75, kTipX = 102, kTipXMargin = 4, kTipYMargin = 2;

// The jaws: x 550..565 between y = 165 and 409, each closing by the bubble's x beyond 400.
constexpr float kJawLeft = 550, kJawRight = 565, kJawTop = 165, kJawBottom = 409, kJawColour = 5;
constexpr float kJawStart = 400, kJawClosed = 122;
constexpr std::size_t kClosure = 1;  // P(1)

// Time left falls by 0.1 a pass on a running clock and rises on an idle pass; anything less
// than that fall (with a small margin) means the bubble rested.
constexpr float kClockStep = 0.1f, kRestMargin = 0.005f;

float pistonLeft(int i) { return kPistonPitch * static_cast<float>(i) + kPistonLeft; }

void setUp(Program& p) {
  GameState& g = p.state;
  for (int i = 0; i < kPistons; ++i) {
    auto& extent = g.flagTable[static_cast<std::size_t>(i)];
    extent = static_cast<int16_t>(roundToInt(23.0f * sinSingle(static_cast<float>(i) / 2.0f) + 25.0f));
    p.pc.filledBox(pistonLeft(i), 0, pistonLeft(i) + kPistonWidth, static_cast<float>(std::abs(extent)) + kPistonBase,
        kPistonColour);
  }
  g.firstPass = 1;
  g.positionTable[kClosure] = 0;
}

void movePiston(Program& p, int i) {
  auto& extent = p.state.flagTable[static_cast<std::size_t>(i)];
  const float left = pistonLeft(i), tip = static_cast<float>(std::abs(extent)) + kPistonBase;
  p.pc.filledBox(left, tip, left + kPistonWidth, tip + kStripRows, extent > 0 ? kPistonColour : kFree);
  int next = extent + kExtentStep;
  if (next >= kLongest) next = -kLongest;
  if (next == 0) next = 1;
  extent = static_cast<int16_t>(next);
  // While retracting or just extending again the strips reach up into the piston's root, which
  // must stay drawn: paint it again.
  if (extent < kRootRepaintBelow) p.pc.filledBox(left, kRootTop, left + kPistonWidth, kRootBottom, kPistonColour);
}

void pistons(Program& p) {
  GameState& g = p.state;
  if (!(g.bubbleX > kCorridorLeft && g.bubbleY < kCorridorBottom)) return;
  const int column = truncToInt((g.bubbleX - kColumnOrigin) / kPistonPitch);
  for (int i = column - 1; i <= column + 1; ++i)
    if (i >= 0 && i < kPistons) movePiston(p, i);
  if (column < 0 || column >= kPistons) return;
  const float tip = static_cast<float>(std::abs(g.flagTable[static_cast<std::size_t>(column)]));
  if (std::fabs(g.bubbleX - kTipX - kPistonPitch * static_cast<float>(column)) <= g.bubbleRadius + kTipXMargin &&
      std::fabs(g.bubbleY - kPistonBase - tip) <= g.bubbleRadius + kTipYMargin)
    collisionScan(p);
}

// Once they have started closing the jaws follow the bubble wherever it is, until they are fully
// open or fully closed; closed, they meet at y = 287 with that one row left clear.
void jaws(Program& p) {
  GameState& g = p.state;
  float& closure = g.positionTable[kClosure];
  if (!((closure > 0 && closure < kJawClosed) || (g.bubbleX > kJawStart && g.bubbleY > kCorridorBottom))) return;
  closure = g.bubbleX - kJawStart;
  if (closure < 0) closure = 0;
  if (closure > kJawClosed) closure = kJawClosed;
  p.pc.filledBox(kJawLeft, kJawTop, kJawRight, kJawTop + closure, kJawColour);
  p.pc.filledBox(kJawLeft, kJawBottom, kJawRight, kJawBottom - closure, kJawColour);
  p.pc.filledBox(kJawLeft, kJawTop + closure, kJawRight, kJawBottom - closure, kFree);
}

}  // namespace

void pistonsAndJaws(Program& p) {
  GameState& g = p.state;
  if (g.firstPass == 0) setUp(p);
  pistons(p);
  jaws(p);
  // A running clock takes 0.1 a pass, so less than that (or a rise) shows a pass at rest. Cheat
  // mode stops the clock and takes the allowance away; on an untimed level without cheat mode
  // the allowance is never used up, so the test holds and the bubble is scanned every pass.
  if ((g.savedTimeLeft - g.timeLeft) - (1.0f - g.cheatMode) * kClockStep < -kRestMargin) collisionScan(p);
  g.savedTimeLeft = g.timeLeft;
}

}  // namespace kliv
