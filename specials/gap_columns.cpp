// Behaviours 7 and 8: six deadly columns in the colours 9 to 14, 16 pixels wide at x = 80, 160,
// ..., 480, each with a 40-pixel gap sliding up and down between y = 30 and 370. Runs every pass
// (the first pass after a level load sets the gaps at y = 100, 150, ..., 350, even columns
// moving down and odd ones up). The level drawing supplies the columns and their first gaps;
// each pass closes a strip at the trailing edge of a gap and opens one at its leading edge.
// A bubble inside a column, or at rest, is scanned here, since a column may reach it without the
// redraw step noticing.
#include <cmath>
#include <cstddef>

#include "frame/pc/numbers.h"
#include "frame/program/program.h"
#include "play/collision.h"
#include "play/sign.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

constexpr float kFree = 0;

// P(i): middle of the gap in column i; D(i): its speed in pixels a pass, positive down.
constexpr int kColumns = 6;
constexpr float kFirstGap = 100, kGapPitch = 50, kGapHalf = 20;
constexpr float kColumnPitch = 80, kColumnLeft = 80, kColumnWidth = 15, kFirstColour = 9;
// A gap turns when its middle passes beyond 30 or 370.
constexpr float kTravelMiddle = 200, kTravelHalf = 170;
// The bubble's centre is in a column within 8 pixels of its middle; within 11 pixels of P(i) it
// is left unscanned. The open band is exactly what the strips leave: after a pass, P(i) - 19 to
// P(i) + 20 for a gap moving down, P(i) - 16 to P(i) + 23 moving up, so P(i) is only roughly its
// middle; the test keeps P(i) as it is, not the band's true middle.
constexpr float kColumnMiddle = 7, kInColumn = 8, kSafeBand = 11;

// Time left never falls on an untimed level and rises by 0.09 on a pass at rest; the still test
// reads it without any allowance for a running clock, so on a timed level only a scan made here
// (which marks the saved value 0.2 below) triggers it.
constexpr float kScanMark = 0.2f, kRestMargin = 0.005f;

void setUp(GameState& g) {
  g.firstPass = 1;
  for (int i = 0; i < kColumns; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const float fi = static_cast<float>(i);
    g.positionTable[k] = kGapPitch * fi + kFirstGap;
    // 3.14 is short of pi, so the odd columns come out just under 4 pixels a pass.
    float speed = 2 * cosSingle(3.14f * fi);
    speed = speed + 2 * sgn(speed);
    g.directionTable[k] = speed;
  }
}

void moveColumn(Program& p, int i) {
  GameState& g = p.state;
  const std::size_t k = static_cast<std::size_t>(i);
  float& middle = g.positionTable[k];
  float& speed = g.directionTable[k];
  const float c = kColumnPitch * static_cast<float>(i) + kColumnLeft;
  const float strip = std::fabs(speed);
  const float trailing = middle - kGapHalf * sgn(speed);
  p.pc.filledBox(c, trailing, c + kColumnWidth, trailing + strip, kFirstColour + static_cast<float>(i));
  const float leading = middle + kGapHalf * sgn(speed);
  p.pc.filledBox(c, leading, c + kColumnWidth, leading + strip, kFree);
  middle = middle + speed;
  if (std::fabs(middle - kTravelMiddle) > kTravelHalf) speed = -speed;
  if (std::fabs(g.bubbleX - c - kColumnMiddle) < kInColumn && std::fabs(middle - g.bubbleY) > kSafeBand) {
    collisionScan(p);
    g.savedTimeLeft = g.timeLeft - kScanMark;
  }
}

}  // namespace

void gapColumns(Program& p) {
  GameState& g = p.state;
  if (g.firstPass == 0) setUp(g);
  for (int i = 0; i < kColumns; ++i) moveColumn(p, i);
  // Deliberately the bare comparison, with no correction for a running clock: the still test of
  // this behaviour only sees a pass at rest on an untimed level.
  if (g.savedTimeLeft - g.timeLeft < -kRestMargin) collisionScan(p);
  g.savedTimeLeft = g.timeLeft;
}

}  // namespace kliv
