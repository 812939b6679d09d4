// Behaviour 10: colour 12 flickers between red and yellow like fire, and updrafts lift the bubble
// in fixed columns of the level. Runs every pass (the first pass after a level load starts the
// flicker half-way). The colour keeps its last value until the palette is set again.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/pc/numbers.h"
#include "frame/program/program.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

// P(0): the flicker phase, -1 to 1; its magnitude is how yellow the fire is.
constexpr std::size_t kPhase = 0;
constexpr float kFirstPhase = 0.5f, kSteadyRise = 0.15f, kRandomRise = 0.3f;
constexpr float kFireColour = 12, kFullRed = 63, kGreenRange = 62;

// An updraft: a column of x within half-width of its middle, and the band of y it blows in
// (open bands are unbounded).
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
struct Updraft {
  float middle, halfWidth, above, below, push;  // blows where above < y < below
};
// Searched in this order; the first column that holds the bubble's x decides, even where its
// band misses the bubble and a later column would have pushed.
constexpr std::array<Updraft, 8> kUpdrafts{{
    {185, 15, 215, kNoLimit, -0.25f},
    {157, 15, 215, 265, -0.25f},
    {93, 15, 215, 265, -0.25f},
    {26, 15, -kNoLimit, 265, -0.25f},
    {224, 15, -kNoLimit, kNoLimit, -0.25f},
    {339, 66, -kNoLimit, kNoLimit, -0.3f},
    {466, 38, -kNoLimit, kNoLimit, -0.3f},
    {526, 38, -kNoLimit, kNoLimit, -0.3f},
}};

}  // namespace

void fireAndUpdrafts(Program& p) {
  GameState& g = p.state;
  float& phase = g.positionTable[kPhase];
  if (g.firstPass == 0) {
    phase = kFirstPhase;
    g.firstPass = 1;
  }
  phase = phase + kSteadyRise + kRandomRise * p.pc.random();
  if (phase > 1) phase = -1;
  p.pc.setPaletteEntry(kFireColour, kFullRed, static_cast<float>(roundToInt(kGreenRange * std::fabs(phase))), 0);

  for (const Updraft& u : kUpdrafts) {
    if (!(std::fabs(g.bubbleX - u.middle) < u.halfWidth)) continue;
    if (g.bubbleY > u.above && g.bubbleY < u.below) g.vy = g.vy + u.push;
    break;
  }
}

}  // namespace kliv
