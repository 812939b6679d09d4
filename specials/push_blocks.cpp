// Behaviour 4, every pass: colour-7 blocks on a 25-pixel grid that the bubble pushes one cell
// at a time by leaning on them along one axis; a block pushed onto a colour-9 target sinks into
// it. The exit is covered by a deadly disc until every block counted at the set-up (first pass
// after a level load) has sunk.
#include <cmath>

#include "frame/pc/numbers.h"
#include "frame/program/program.h"
#include "play/colour_class.h"
#include "play/sign.h"
#include "specials/behaviours.h"
#include "specials/push_grid.h"

namespace kliv {
namespace {

constexpr float kCell = push_grid::kCell;
constexpr float kHalfCell = 12.5f;
// The blocks are walls to the collision scan; they are pushed when it reports a wall contact.
constexpr float kBlockColour = kWallColour, kTargetColour = push_grid::kTargetColour, kCoverColour = 12;
constexpr float kExitRadius = 15;
constexpr int kSampleOffsetX = push_grid::kSampleOffsetX, kLastSampleX = push_grid::kLastSampleX,
              kLastSampleY = push_grid::kLastSampleY;
constexpr float kLookAhead = push_grid::kLookAhead, kFarEdge = push_grid::kFarEdge, kNearEdge = push_grid::kNearEdge;
constexpr float kMiddle = push_grid::kMiddle;
constexpr float kOffCentre = push_grid::kOffCentre;

// Ahead of the bubble: the block itself, or the bubble's own outline and highlight over it.
bool pushesBlock(int colour) { return colour == kWallColour || colour == 1 || colour == 2; }
// A block moves only into open floor or onto a target, never into another block or a wall.
bool takesBlock(int colour) { return colour == 0 || colour == kTargetColour; }

void disc(Pc& pc, float x, float y, float colour) {
  pc.circle(x, y, kExitRadius, colour);
  pc.paint(x, y, colour, colour);
}

void setUp(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  float& blocks = g.positionTable[1];
  float& imageTaken = g.directionTable[1];
  g.firstPass = 1;
  imageTaken = 0;
  blocks = 0;
  // A level without blocks must not push with a picture left over from an earlier level.
  g.blockImage = Block{};
  // Every colour-7 sample counts, walls included: level makers keep frames off the sample points
  // (a top wall from y = 1), and a wall drawn over them becomes blocks that can never sink.
  for (int gx = kSampleOffsetX; gx <= kLastSampleX; gx += static_cast<int>(kCell)) {
    for (int gy = 0; gy <= kLastSampleY; gy += static_cast<int>(kCell)) {
      if (pc.point(static_cast<float>(gx), static_cast<float>(gy)) != kBlockColour) continue;
      blocks = blocks + 1;
      if (imageTaken == 0) {
        g.blockImage = pc.getBlock(static_cast<float>(gx - kSampleOffsetX), static_cast<float>(gy),
                                   static_cast<float>(gx + 17), static_cast<float>(gy + 24));
        imageTaken = 1;
      }
    }
  }
  imageTaken = 0;  // from now on: the blocks sunk so far
  disc(pc, g.exitX, g.exitY, kCoverColour);
}

void pushTones(Pc& pc) {
  for (int k = 1; k <= 11; k += 2) pc.playTone(static_cast<float>(100 * k), 1.0f / static_cast<float>(k));
}

void snapBubble(GameState& g) {
  g.bubbleX = kHalfCell * static_cast<float>(roundToInt(g.bubbleX / kHalfCell));
  g.bubbleY = kHalfCell * static_cast<float>(roundToInt(g.bubbleY / kHalfCell));
}

// The block at (bx, by) goes one cell on by (stepX, stepY): drawn there, its old cell cleared.
void moveBlock(Program& p, float bx, float by, float stepX, float stepY) {
  Pc& pc = p.pc;
  pc.putBlock(bx + kCell * stepX, by + kCell * stepY, p.state.blockImage, draw::PutAction::Replace);
  pc.filledBox(bx, by, bx + 24, by + 24, 0);
  pushTones(pc);
}

// The block vanishes ring by ring from the outside in, leaving its cell empty.
void sink(Program& p, float bx, float by) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  for (int i = 0; i <= 12; ++i) {
    const float fi = static_cast<float>(i);
    pc.playTone(1400 - 100 * fi, 0.05f);
    pc.line(bx + fi, by + fi, bx + 24 - fi, by + 24 - fi, 0, LineKind::Box);
    float units = 0.025f;
    pc.calibratedDelay(units, g.delayCount);
  }
  float& sunk = g.directionTable[1];
  sunk = sunk + 1;
  if (sunk == g.positionTable[1]) {
    disc(pc, g.exitX, g.exitY, static_cast<float>(kGoalColour));
    pc.playTone(3000, 3);
  }
}

}  // namespace

void pushBlocks(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  if (g.firstPass == 0) setUp(p);

  if (g.vx != 0 && g.vy != 0) {
    if (std::fabs(g.vx) > std::fabs(g.vy))
      g.vy = 0;
    else
      g.vx = 0;
  }
  bool sunk = false;
  const int ahead = pc.point(g.bubbleX + kLookAhead * sgn(g.vx), g.bubbleY + kLookAhead * sgn(g.vy));
  float& bx = g.positionTable[0];
  float& by = g.directionTable[0];
  // Without a block picture a push would wipe the block away instead of moving it
  // (docs/departures.md).
  const bool canPush = g.blockImage.width > 0;
  const bool leaning = g.contactColour == kBlockColour && pushesBlock(ahead);

  if (leaning && g.vy != 0) {
    const float dir = sgn(g.vy);
    bx = kCell * static_cast<float>(truncToInt(g.bubbleX / kCell));
    by = kCell * static_cast<float>(truncToInt(g.bubbleY / kCell)) + kCell * dir;
    const int far = pc.point(bx + kMiddle, by + kMiddle + kFarEdge * dir);
    if (canPush && std::fabs(g.bubbleY - by - kMiddle) >= g.bubbleRadius - 2 && takesBlock(far) &&
        std::fabs(bx + kMiddle - g.bubbleX) <= kOffCentre) {
      sunk = pc.point(bx + kMiddle, by + kMiddle + kNearEdge * dir) == kTargetColour;
      moveBlock(p, bx, by, 0, dir);
      by = by + kCell * dir;
      g.bubbleY = g.bubbleY + kHalfCell * dir;
      g.vy = 0;
      snapBubble(g);
    } else {
      sunk = false;
    }
  } else if (leaning && g.vx != 0) {
    const float dir = sgn(g.vx);
    bx = kCell * static_cast<float>(truncToInt(g.bubbleX / kCell)) + kCell * dir;
    by = kCell * static_cast<float>(truncToInt(g.bubbleY / kCell));
    const int far = pc.point(bx + kMiddle + kFarEdge * dir, by + kMiddle);
    if (canPush && std::fabs(g.bubbleX - bx - kMiddle) >= g.bubbleRadius - 2 && takesBlock(far) &&
        std::fabs(by + kMiddle - g.bubbleY) <= kOffCentre) {
      sunk = pc.point(bx + kMiddle + kNearEdge * dir, by + kMiddle) == kTargetColour;
      moveBlock(p, bx, by, dir, 0);
      bx = bx + kCell * dir;
      g.bubbleX = g.bubbleX + kHalfCell * dir;
      g.vx = 0;
      g.drawnVx = 0;
      snapBubble(g);
    } else {
      sunk = false;
    }
  }

  if (sunk) sink(p, bx, by);
}

}  // namespace kliv
