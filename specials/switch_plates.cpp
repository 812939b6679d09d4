// Behaviour 1: switch plates, moving gaps and a size zone. Runs every pass (set-up on the first
// pass after a level load). A vertical rebound in a plate's column presses or releases that plate
// at y = 350; plates 1, 2 and 3 run the gaps of three deadly columns at the right edge, plates 0
// and 3 decide how a zone beyond x = 450 sizes the bubble. The level file draws plates, columns
// and walls; this redraws only what moves, and scans a bubble that a gap may reach while it rests.
#include <cmath>
#include <cstddef>
#include <string>

#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/pc/unfinished_picture.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/collision.h"
#include "play/sign.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kFree = 0, kWall = 7;

// Plates: column k is 100 pixels wide, its plate 51 x 11 with its top at 350 (released) or 360
// (pressed), its indicator bar below from 361 to the bottom of the playfield.
constexpr float kPlateTop = 350, kPlateDrop = 10, kPlateHeight = 10;
constexpr float kColumnPitch = 100, kPlateLeft = 50, kPlateRight = 100, kColumnMiddle = 75;
constexpr float kColumnHalfWidth = 75;
constexpr float kIndicatorLeft = 70, kIndicatorRight = 80, kIndicatorTop = 361, kIndicatorBottom = 409;
constexpr float kIndicatorReleased = 3, kIndicatorColourStep = 7;  // 3 released, 10 pressed
// The switch states the set-up releases: every column a plate can be drawn in.
constexpr std::size_t kSwitchCount = 7;
// Where a released plate throws the bubble, and how fast.
constexpr float kThrowY = 338, kThrowVy = -2;

// F(10): a running gap column has come up to the bubble's right edge this pass.
constexpr std::size_t kReachFlag = 10;

// The size zone: from x = 450 to 550 the size depends on x, beyond it is constant.
constexpr float kZoneStart = 450, kZoneEnd = 550, kZoneMiddle = 500;
constexpr float kLargest = 2, kSmallest = 0.7f;

struct GapColumn {
  std::size_t plate;   // F index that runs it
  float left;          // column x from left to left + 10
  float length;        // gap length L
  float step;          // pixels per pass
  float low, high;     // position range
  float rows;          // strip rows n
  float offset;        // strip offset o
  float reachLine;     // the bubble's right edge beyond this may meet the column
  float startPosition, startDirection;
};

constexpr float kColumnWidth = 10;
constexpr GapColumn kGaps[3] = {
    {1, 560, 34, 4, 10, 340, 4, 4, 558, 340, -1},
    {2, 575, 33, 3, 105, 340, 3, 3, 573, 110, -1},
    {3, 590, 48, 2.5f, 10, 280, 3, 3, 588, 200, 1},
};

void setUp(GameState& g) {
  g.bubbleY = g.bubbleY - 1;
  g.firstPass = 1;
  for (std::size_t i = 0; i < 3; ++i) {
    g.positionTable[i] = kGaps[i].startPosition;
    g.directionTable[i] = kGaps[i].startDirection;
  }
  // Released at every set-up, a departure of ours (docs/departures.md): the switch states would
  // otherwise outlive the attempt (and another level's pistons write the same entries), while the
  // level file always draws its plates released.
  for (std::size_t k = 0; k < kSwitchCount; ++k) g.flagTable[k] = 0;
}

// A rebound in the bubble's column at or above the plate's top flips the plate, wherever in the
// column it happened (a ceiling counts too).
void plates(Program& p) {
  GameState& g = p.state;
  const int k = truncToInt((g.bubbleX - 25.0f) / kColumnPitch);
  if (k < 0 || k >= static_cast<int>(g.flagTable.size())) fail("switch plate column " + std::to_string(k) + " out of range");
  int16_t& state = g.flagTable[static_cast<std::size_t>(k)];
  const float column = kColumnPitch * static_cast<float>(k);
  if (!(kPlateDrop * state + kPlateTop >= g.bubbleY &&
        std::fabs(column + kColumnMiddle - g.bubbleX) <= kColumnHalfWidth + g.bubbleRadius))
    return;
  p.pc.filledBox(column + kPlateLeft, kPlateDrop * state + kPlateTop, column + kPlateRight,
      kPlateDrop * state + kPlateTop + kPlateHeight, kFree);
  state = static_cast<int16_t>(1 - state);
  if (state == 0) {
    const UnfinishedPicture throwing(p.pc);
    bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, g.bubbleRadius, g.aspect, 0, 0);
    g.vy = kThrowVy;
    g.bubbleY = kThrowY;
    g.lastDrawnY = kThrowY;
    bubble_look::draw(p.pc, g.bubbleX, kThrowY, g.bubbleRadius, g.aspect, 1, 2);
  }
  p.pc.filledBox(column + kIndicatorLeft, kIndicatorTop, column + kIndicatorRight, kIndicatorBottom,
      kIndicatorColourStep * state + kIndicatorReleased);
  p.pc.filledBox(column + kPlateLeft, kPlateDrop * state + kPlateTop, column + kPlateRight,
      kPlateDrop * state + kPlateTop + kPlateHeight, kWall);
}

// Plate 0 released: the bubble grows across the zone. Plate 0 pressed: it keeps its size to the
// middle and then grows, unless plate 3 is pressed too, which makes it shrink instead. Every
// branch meets the constant size beyond the zone at its end.
void sizeZone(GameState& g) {
  const float x = g.bubbleX;
  if (!(x > kZoneStart)) return;
  const bool plate0 = g.flagTable[0] != 0, plate3 = g.flagTable[3] != 0;
  if (x < kZoneEnd) {
    if (!plate0)
      g.sizeFactor = (x - kZoneStart) / 100.0f + 1.0f;
    else if (!plate3)
      g.sizeFactor = x > kZoneMiddle ? std::fabs(x - kZoneMiddle) / 50.0f + 1.0f : 1.0f;
    else
      g.sizeFactor = 1.0f - (0.3f * x - 135.0f) / 100.0f;
  } else {
    g.sizeFactor = plate0 && plate3 ? kSmallest : kLargest;
  }
}

// One strip of the gap's trailing edge is cleared and one behind its leading edge painted: the
// part of the column the gap has left is coloured by the way it went (3 up, 5 down).
void moveGap(Program& p, std::size_t i) {
  GameState& g = p.state;
  const GapColumn& c = kGaps[i];
  float& position = g.positionTable[i];
  float& direction = g.directionTable[i];
  const float s = sgn(direction);
  const float e = position - c.offset + (s * c.length + c.length) / 2.0f;
  p.pc.filledBox(c.left, e, c.left + kColumnWidth, e + c.rows - 1.0f, kFree);
  const float a = position - c.offset + (1.0f - s) * c.length / 2.0f;
  p.pc.filledBox(c.left, a, c.left + kColumnWidth, a + c.rows - 1.0f, 4.0f + direction);
  position = position + c.step * direction;
  // Reversed only once outside the range: the gap may go one step beyond it.
  if (position < c.low || position > c.high) direction = -direction;
  if (g.bubbleX + g.bubbleRadius > c.reachLine) g.flagTable[kReachFlag] = 1;
}

}  // namespace

void switchPlates(Program& p) {
  GameState& g = p.state;
  if (g.firstPass == 0) setUp(g);
  g.flagTable[kReachFlag] = 0;
  if (g.verticalFlag == 1)
    plates(p);
  else
    sizeZone(g);
  for (std::size_t i = 0; i < 3; ++i)
    if (g.flagTable[kGaps[i].plate] == 1) moveGap(p, i);
  // A bubble that rested since the last scan (time left rose) or a gap running at its side is
  // scanned here, as the redraw step would not. Time left serves as the idle marker, so a clock
  // on such a level runs out at the next pass.
  if (g.timeLeft > 0 || g.flagTable[kReachFlag] == 1) {
    g.timeLeft = 0;
    collisionScan(p);
  }
}

}  // namespace kliv
