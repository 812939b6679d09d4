// Behaviours 6 and 9: the size swing with its stop at a wall, and the ring's phase cycle and
// drawing. The size cases fly real game-loop passes, since the redraw step is what refuses a
// growth; the ring cases call the behaviour itself.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

constexpr float kWall = 7, kField = 9;

struct SizeScene : testing::PlayScene {
  SizeScene() { g.specialNumber = 6; }
  std::optional<Entry> pass() { return jumpOf(gameLoopPass); }
  // The drawn size after each of n passes; stops at a pass that leaves the game loop.
  std::vector<float> drawnSizes(int n) {
    std::vector<float> sizes;
    for (int i = 0; i < n; ++i) {
      if (pass()) {
        ADD_FAILURE() << "pass " << i << " left the game loop";
        break;
      }
      sizes.push_back(g.drawnSizeFactor);
    }
    return sizes;
  }
};

TEST(PulsingSize, OnePassOfThePhase) {
  struct Case {
    const char* what;
    float phase, drawn, phaseAfter, sizeAfter;
  };
  const Case cases[] = {
      {"growing", 1, 1, 1.1f, 1.1f},
      {"beyond 2 turns to shrinking at 2", 1.95f, 1.95f, -2, 2},
      {"shrinking ignores the drawn size", -2, 1.4f, -1.9f, 1.9f},
      {"-0.4 becomes +0.5", -0.5f, 0.5f, 0.5f, 0.5f},
      {"a refused growth goes on from the drawn size", 1.5f, 1.2f, 1.3f, 1.3f},
  };
  for (const Case& c : cases) {
    testing::PlayScene s;
    s.g.firstPass = 1;
    s.g.positionTable[0] = c.phase;
    s.g.drawnSizeFactor = c.drawn;
    pulsingSize(s.p);
    EXPECT_NEAR(s.g.positionTable[0], c.phaseAfter, 1e-6) << c.what;
    EXPECT_NEAR(s.g.sizeFactor, c.sizeAfter, 1e-6) << c.what;
  }
}

TEST(PulsingSize, SwingsBetweenHalfAndDoubleByATenthAPass) {
  SizeScene s;
  const std::vector<float> sizes = s.drawnSizes(95);
  ASSERT_EQ(sizes.size(), 95u);
  EXPECT_EQ(s.g.firstPass, 1);
  // The set-up's phase 1 is stepped in the same pass, so the first drawing at the new size is
  // 1.1, in the pass after.
  EXPECT_FLOAT_EQ(sizes[0], 1);
  EXPECT_NEAR(sizes[1], 1.1f, 1e-5);
  float low = 10, high = 0;
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    EXPECT_NEAR(std::fabs(sizes[i] - sizes[i - 1]), 0.1f, 1e-4) << "pass " << i;
    low = std::min(low, sizes[i]);
    high = std::max(high, sizes[i]);
    if (i >= 31) {
      EXPECT_NEAR(sizes[i], sizes[i - 30], 1e-5) << "a cycle of 30 passes, pass " << i;
    }
  }
  EXPECT_NEAR(low, 0.5f, 1e-5);
  EXPECT_NEAR(high, 2, 1e-5);
}

// A wall 16 pixels left of a bubble at rest: the scan circle (radius + 1) of a size above 1.4
// reaches it. The growth stops there and stays, without a burst or a move, while the bubble
// rests against the wall; with the wall gone the swing goes on up to 2 and down again.
TEST(PulsingSize, StopsAtTheLargestSizeThatFitsBesideAWall) {
  SizeScene s;
  s.p.pc.filledBox(250, 150, 304, 330, kWall);
  const std::vector<float> sizes = s.drawnSizes(60);
  ASSERT_EQ(sizes.size(), 60u);
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_LE(sizes[i], 1.4f + 1e-5) << "pass " << i;
  for (std::size_t i = 10; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], 1.4f, 1e-5) << "pass " << i;
  EXPECT_EQ(s.g.bubbleX, 320);
  EXPECT_EQ(s.g.bubbleY, 240);
  EXPECT_EQ(s.seen.last, std::nullopt);

  s.p.pc.filledBox(250, 150, 304, 330, 0);
  const std::vector<float> after = s.drawnSizes(30);
  ASSERT_EQ(after.size(), 30u);
  EXPECT_NEAR(after[0], 1.5f, 1e-5);
  std::size_t peak = 0;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] > after[peak]) peak = i;
  EXPECT_NEAR(after[peak], 2, 1e-5);
  float lowest = 10;
  for (std::size_t i = peak; i < after.size(); ++i) lowest = std::min(lowest, after[i]);
  EXPECT_NEAR(lowest, 0.5f, 1e-5) << "falls as usual after the top";
}

struct RingScene : testing::PlayScene {
  // The field and its surroundings start in colour 3, so both colours the ring draws show.
  explicit RingScene(float phase, bool filled = true) {
    g.firstPass = 1;
    g.positionTable[0] = phase;
    if (filled) p.pc.filledBox(150, 40, 490, 360, 3);
  }
  // The colour at half-size s from (320, 200) straight above the centre, and along y = 200 to
  // the left (the corridor's row).
  int above(int s) const { return at(320, 200 - s); }
  int leftOf(int s) const { return at(320 - s, 200); }
};

TEST(PulsingRing, PhaseRunsUpToEightyThenFromMinusEightyOne) {
  std::vector<float> expected;
  for (int v = 50; v <= 80; ++v) expected.push_back(static_cast<float>(v));
  for (int v = -81; v <= -1; ++v) expected.push_back(static_cast<float>(v));
  for (int v = 1; v <= 80; ++v) expected.push_back(static_cast<float>(v));
  expected.push_back(-81);
  testing::PlayScene s;
  s.g.positionTable[0] = 7;
  s.g.firstPass = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    pulsingRing(s.p);
    ASSERT_EQ(s.g.positionTable[0], expected[i]) << "pass " << i;
    ASSERT_EQ(s.g.directionTable[0], 100 - std::fabs(expected[i])) << "pass " << i;
  }
  EXPECT_EQ(s.g.firstPass, 1);
}

TEST(PulsingRing, OutlinesSwapColoursWithTheDirection) {
  struct Case {
    float phaseBefore;
    int half;         // the ring's half-size after the step
    int outer, inner;  // colours at half + 15 and half - 15
  };
  const Case cases[] = {
      {59, 40, 9, 0},    // inward: field behind the ring, dark ahead of it
      {-61, 40, 0, 9},   // outward: the other way round
      {80, 19, 0, 9},    // 81 turns to -81, the smallest ring, already outward
      {-1, 99, 9, 0},    // 0 is skipped: 1, the largest ring, inward
  };
  for (const Case& c : cases) {
    RingScene s(c.phaseBefore);
    pulsingRing(s.p);
    ASSERT_EQ(s.g.directionTable[0], static_cast<float>(c.half)) << c.phaseBefore;
    EXPECT_EQ(s.above(c.half + 15), c.outer) << c.phaseBefore;
    EXPECT_EQ(s.above(c.half - 15), c.inner) << c.phaseBefore;
    EXPECT_EQ(s.at(320 + c.half + 15, 200 - c.half - 15), c.outer) << "corner, " << c.phaseBefore;
    // The corridor rows are cleared from the outer outline 50 pixels outward on both sides.
    for (int s2 : {c.half + 15, c.half + 40, c.half + 65}) {
      EXPECT_EQ(s.leftOf(s2), 0) << c.phaseBefore << " at " << s2;
      EXPECT_EQ(s.at(320 + s2, 185), 0) << c.phaseBefore << " at " << s2;
    }
    EXPECT_EQ(s.at(320 - c.half - 15, 184), c.outer) << "just above the corridor, " << c.phaseBefore;
  }
}

// From an empty screen: after one full cycle and an inward phase down to the smallest ring the
// field is colour 9 out to half-size 114, with the dark ring inside (5..34) and the corridor open.
TEST(PulsingRing, AFullCycleFillsTheFieldAroundTheRing) {
  testing::PlayScene s;
  s.g.firstPass = 0;
  int passes = 0;
  do {
    pulsingRing(s.p);
    ++passes;
  } while (!(passes > 40 && s.g.positionTable[0] == 80));
  EXPECT_EQ(passes, 31 + 81 + 80);
  for (int h = 5; h <= 34; ++h) EXPECT_EQ(s.at(320, 200 - h), 0) << "ring at " << h;
  for (int h = 35; h <= 114; ++h) {
    EXPECT_EQ(s.at(320, 200 - h), kField) << "field at " << h;
    EXPECT_EQ(s.at(320 + h, 200 + h), kField) << "field at " << h;
    EXPECT_EQ(s.at(320 - h, 200), 0) << "corridor at " << h;
    EXPECT_EQ(s.at(320 + h, 215), 0) << "corridor at " << h;
    EXPECT_EQ(s.at(320 + h, 216), kField) << "below the corridor at " << h;
  }
  EXPECT_EQ(s.at(320, 200 - 115), 0) << "nothing beyond 114";
}

// It draws over the bubble and draws the bubble again, and scans nothing: a bubble at rest whose
// rim the field's colour now covers is left alone.
TEST(PulsingRing, RedrawsTheBubbleAndRunsNoScan) {
  RingScene s(59, false);  // the outer outline at half-size 55, y = 145, through the bubble
  s.moveBubble(320, 145);
  const std::optional<Entry> left = s.jumpOf(pulsingRing);
  EXPECT_EQ(left, std::nullopt);
  EXPECT_EQ(s.at(330, 145), 1) << "the outline crossing the bubble's rim is drawn over again";
  EXPECT_EQ(s.at(340, 145), kField);
  EXPECT_EQ(s.g.contactColour, 0);
}

}  // namespace
}  // namespace kliv
