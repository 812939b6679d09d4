// Behaviour 10: the updraft zones (the first column holding the bubble's x decides) and the
// flicker of palette entry 12 between red and yellow.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "frame/pc/numbers.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

TEST(FireUpdrafts, TheFirstColumnHoldingTheBubbleDecides) {
  struct Case {
    float x, y, push;
  };
  const Case cases[] = {
      {171, 230, -0.25f},  // in the first and second columns: the first pushes
      {157, 300, 0},       // second column, below its band: no push from any later one
      {157, 240, -0.25f},
      {185, 215, 0},       // the first column's band is y > 215
      {185, 216, -0.25f},
      {200, 300, 0},       // |x - 185| = 15 is outside, and no other column holds it
      {93, 264, -0.25f},
      {93, 265, 0},
      {26, -50, -0.25f},   // open upward
      {26, 265, 0},
      {209.5f, 900, -0.25f},
      {300, 50, -0.3f},
      {405, 50, 0},        // |x - 339| = 66 is outside, the next column starts at 428
      {490, 100, -0.3f},   // both right columns hold it
      {560, 100, -0.3f},
      {564, 100, 0},
  };
  for (const Case& c : cases) {
    testing::PlayScene s;
    s.g.firstPass = 1;
    s.g.bubbleX = c.x;
    s.g.bubbleY = c.y;
    s.g.vx = 0.7f;
    s.g.vy = 1;
    fireAndUpdrafts(s.p);
    EXPECT_EQ(s.g.vy, 1 + c.push) << c.x << "," << c.y;
    EXPECT_EQ(s.g.vx, 0.7f) << c.x << "," << c.y;
  }
}

// From the set-up's 0.5 the phase rises by 0.15 to 0.45 a pass and, beyond 1, starts again at -1;
// palette entry 12 is red 63, no blue, and green from the phase's magnitude.
TEST(FireUpdrafts, ColourTwelveFlickersBetweenRedAndYellow) {
  testing::PlayScene s;
  s.g.firstPass = 0;
  s.g.positionTable[0] = 0.9f;
  float before = 0.5f;
  std::set<int> greens;
  int wraps = 0;
  for (int pass = 0; pass < 300; ++pass) {
    fireAndUpdrafts(s.p);
    const float phase = s.g.positionTable[0];
    if (phase == -1) {
      ++wraps;
      EXPECT_GT(before + 0.45f, 1) << "only a rise beyond 1 wraps, pass " << pass;
    } else {
      EXPECT_GE(phase - before, 0.15f - 1e-5f) << pass;
      EXPECT_LE(phase - before, 0.45f + 1e-5f) << pass;
      EXPECT_LE(phase, 1) << pass;
    }
    const Rgb6 fire = s.p.pc.video.dac[12];
    EXPECT_EQ(fire.r, 63) << pass;
    EXPECT_EQ(fire.b, 0) << pass;
    EXPECT_EQ(fire.g, roundToInt(62 * std::fabs(phase))) << pass;
    greens.insert(fire.g);
    before = phase;
  }
  EXPECT_EQ(s.g.firstPass, 1);
  EXPECT_GT(wraps, 30);
  EXPECT_GE(*greens.rbegin(), 55) << "yellow";
  EXPECT_LE(*greens.begin(), 10) << "red";
  EXPECT_EQ(s.p.pc.video.dac[11], defaultDac()[11]) << "only entry 12 changes";
}

}  // namespace
}  // namespace kliv
