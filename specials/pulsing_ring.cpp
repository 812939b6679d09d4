// Behaviour 9: a square field of deadly colour 9 around the screen centre, through which a dark
// ring 30 pixels wide travels inward and then outward again, one pixel a pass. Runs every pass
// (the first pass after a level load starts the ring half-way in). A corridor 31 pixels high is
// kept open for 50 pixels outward of the ring on the left and on the right. It runs no scan of
// its own: a moving bubble's redraw step finds the ring's colour.
#include <cmath>
#include <cstddef>

#include "frame/pc/unfinished_picture.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kField = 9, kDark = 0;

// P(0): the phase, a whole number from -81 to 80 but never 0; positive while the ring travels
// inward. D(0): the ring's half-size (its middle line), 100 - |phase|.
constexpr std::size_t kPhase = 0, kHalfSize = 0;
constexpr float kFirstPhase = 49, kLastInward = 80, kFarthest = 100;
// The ring is drawn as two square outlines around (320, 200), 15 pixels either side of its
// middle line; the corridor spans y = 185..215 and reaches 50 pixels outward.
constexpr float kLeftRim = 305, kRightRim = 335, kTopRim = 185, kBottomRim = 215, kCorridor = 50;

}  // namespace

void pulsingRing(Program& p) {
  GameState& g = p.state;
  float& phase = g.positionTable[kPhase];
  float& d = g.directionTable[kHalfSize];
  if (g.firstPass == 0) {
    phase = kFirstPhase;
    g.firstPass = 1;
  }
  phase = phase + 1;
  if (phase > kLastInward) phase = -phase;
  if (phase == 0) phase = 1;
  d = kFarthest - std::fabs(phase);

  const bool inward = phase > 0;
  // Any of the four may cut through the bubble until it is drawn again below.
  const UnfinishedPicture cutting(p.pc);
  // Inward, the outer outline fills the field behind the ring and the inner one clears ahead of
  // it; outward the other way round.
  p.pc.line(kLeftRim - d, kTopRim - d, kRightRim + d, kBottomRim + d, inward ? kField : kDark, LineKind::Box);
  p.pc.line(kRightRim - d, kBottomRim - d, kLeftRim + d, kTopRim + d, inward ? kDark : kField, LineKind::Box);
  p.pc.filledBox(kLeftRim - d, kTopRim, kLeftRim - kCorridor - d, kBottomRim, kDark);
  p.pc.filledBox(kRightRim + d, kTopRim, kRightRim + kCorridor + d, kBottomRim, kDark);
  // The outlines may have cut through the bubble's drawing.
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, g.bubbleRadius, g.aspect, 1, 2);
}

}  // namespace kliv
