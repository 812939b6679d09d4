// Behaviour 6: the bubble's size swings without pause, up from half its normal size to double and
// back down, a tenth a pass. Runs every pass (the first pass after a level load starts the swing
// at size 1). The redraw step of the next pass draws and scans the bubble at the new size, so a
// growth into a wall is refused there.
#include <cmath>
#include <cstddef>

#include "frame/program/program.h"
#include "play/sign.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

// P(0): the size phase, growing while positive, shrinking while negative (its magnitude is the
// size factor).
constexpr std::size_t kPhase = 0;
constexpr float kStep = 0.1f, kLargest = 2, kSmallest = 0.5f;

}  // namespace

void pulsingSize(Program& p) {
  GameState& g = p.state;
  float& phase = g.positionTable[kPhase];
  if (g.firstPass == 0) {
    phase = 1;
    g.firstPass = 1;
  }
  // A growth the scan refused leaves the drawing smaller than the phase: go on from the drawn
  // size, in every pass, so a bubble against a wall keeps the largest size that fits (and does
  // not shrink) until it moves away (kept as it was: docs/departures.md).
  if (phase > 0 && phase != g.drawnSizeFactor) phase = g.drawnSizeFactor;
  phase = phase + kStep;
  if (phase > kLargest) phase = -kLargest;
  // Crossing zero turns the shrinking into growth again: -0.4 becomes +0.5.
  if (std::fabs(phase) < kSmallest) phase = -kSmallest * sgn(phase);
  g.sizeFactor = std::fabs(phase);
}

}  // namespace kliv
