// Behaviour 2: which pistons move, their extent cycle and drawing, the tip scan, the jaws and the
// scan of a bubble at rest. Cases call the behaviour on a drawn bubble; the resting bubble that
// a piston reaches flies real game-loop passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "frame/program/control.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

constexpr float kWall = 7;
constexpr int kPistonColour = 12, kJawColour = 5;
// The extents the set-up gives the pistons.
constexpr std::array<int16_t, 8> kStartExtents{25, 36, 44, 48, 46, 39, 28, 17};

struct Scene : testing::PlayScene {
  // Set-up done with the starting extents (pistons not drawn), jaws open, and in cheat mode with
  // time left unchanged, so the resting-bubble scan stays out of the way unless a case wants it.
  explicit Scene(float x = 320, float y = 300, float size = 1) {
    g.specialNumber = 2;
    g.firstPass = 1;
    g.cheatMode = 1;
    g.timeLeft = g.savedTimeLeft = 0;
    g.flagTable = {};
    for (std::size_t i = 0; i < 8; ++i) g.flagTable[i] = kStartExtents[i];
    eraseBubble(p);
    g.sizeFactor = size;
    g.bubbleX = x;
    g.bubbleY = y;
    bubbleDrawing(p);
  }
  std::optional<Entry> behaviour() { return jumpOf(pistonsAndJaws); }
  std::optional<Entry> pass() { return jumpOf(gameLoopPass); }
};

TEST(Pistons, SetUpDrawsThePistonsAtTheirStartingExtents) {
  Scene s;
  s.g.firstPass = 0;
  s.g.flagTable = {};
  s.g.positionTable[1] = 77;
  ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.g.firstPass, 1);
  EXPECT_EQ(s.g.positionTable[1], 0) << "jaws open";
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(s.g.flagTable[i], kStartExtents[i]) << "piston " << i;
    const int left = 50 * static_cast<int>(i) + 100, tip = 100 + kStartExtents[i];
    EXPECT_EQ(s.at(left, 0), kPistonColour) << "piston " << i;
    EXPECT_EQ(s.at(left + 5, tip), kPistonColour) << "piston " << i;
    EXPECT_EQ(s.at(left + 6, tip), 0) << "six pixels wide";
    EXPECT_EQ(s.at(left, tip + 1), 0) << "piston " << i;
  }
}

TEST(Pistons, OnlyThePistonsBesideTheBubbleMove) {
  struct Case {
    float x, y;
    std::vector<int> moving;
  };
  const Case cases[] = {
      {80, 100, {0, 1}},      {26, 100, {0, 1}},  // the column's whole part goes toward zero
      {25, 100, {}},          {80, 160, {}},      {330, 159, {4, 5, 6}},
      {424, 100, {5, 6, 7}},  {480, 100, {7}},    {530, 100, {}},
  };
  for (const Case& c : cases) {
    Scene s(c.x, c.y);
    ASSERT_EQ(s.behaviour(), std::nullopt);
    std::vector<int> moved;
    for (std::size_t i = 0; i < 8; ++i)
      if (s.g.flagTable[i] != kStartExtents[i]) moved.push_back(static_cast<int>(i));
    EXPECT_EQ(moved, c.moving) << "bubble at " << c.x << "," << c.y;
  }
}

// Piston 0 through a whole cycle: 3 a pass up to 49, -50 at 50, back by 3 to -2, then 1. The
// drawing always reaches |F| + 100 (while retracting two rows more, the strip's remainder) and
// never the strip below it.
TEST(Pistons, ExtentCycleAndDrawing) {
  Scene s(30, 100);
  s.g.firstPass = 0;
  ASSERT_EQ(s.behaviour(), std::nullopt);
  std::vector<int> extents{s.g.flagTable[0]};
  for (int n = 0; n < 40; ++n) {
    ASSERT_EQ(s.behaviour(), std::nullopt);
    const int f = s.g.flagTable[0];
    extents.push_back(f);
    // Just after turning, the repainted root (to 103) reaches further than the extent.
    const int reach = std::max(100 + std::abs(f) + (f < 0 ? 2 : 0), f < 5 ? 103 : 0);
    for (int y = 0; y <= reach; ++y) ASSERT_EQ(s.at(102, y), kPistonColour) << "extent " << f << " row " << y;
    EXPECT_EQ(s.at(102, reach + 1), 0) << "extent " << f;
  }
  std::vector<int> expected;
  for (int f = 28, n = 0; n <= 40; ++n, f += 3) {
    if (f >= 50) f = -50;
    expected.push_back(f);
  }
  EXPECT_EQ(extents, expected);
  // Extents off this cycle's residue turn at exactly 50, and skip 0.
  const std::pair<int16_t, int16_t> steps[] = {{46, 49}, {47, -50}, {49, -50}, {-5, -2}, {-3, 1}, {-2, 1}};
  for (const auto& [from, to] : steps) {
    Scene t(30, 100);
    t.g.flagTable[1] = from;
    ASSERT_EQ(t.behaviour(), std::nullopt);
    EXPECT_EQ(t.g.flagTable[1], to) << "from " << from;
  }
  EXPECT_EQ(extents[7], 49);
  EXPECT_EQ(extents[8], -50);
  EXPECT_EQ(extents[24], -2);
  EXPECT_EQ(extents[25], 1);
}

// The tip scan looks at the piston of the bubble's own column (0..7 only) after it moved.
TEST(Pistons, TipScanNearThePistonOfTheBubblesColumn) {
  struct Case {
    const char* what;
    float x, y, size;
    int16_t extent;  // of piston 3 before the pass (50 after it means -50: tip at 150)
    bool scans;
  };
  const Case cases[] = {
      {"10 above the tip", 252, 140, 1, 47, true},
      {"12 above the tip", 252, 138, 1, 47, true},
      {"13 above the tip", 252, 137, 1, 47, false},
      {"14 to the right", 266, 140, 1, 47, true},
      {"15 to the right", 267, 140, 1, 47, false},
      {"far from a short piston", 252, 140, 1, 10, false},
  };
  for (const Case& c : cases) {
    Scene s(c.x, c.y, c.size);
    s.g.flagTable[3] = c.extent;
    s.wallRingOutsideScan();
    // Scanned, the bubble meets the wall around it or the piston's new strip.
    const bool burst = s.behaviour().has_value();
    EXPECT_EQ(burst || s.g.contactColour == kWall, c.scans) << c.what;
  }
  // Right of the last piston's column J is 8: piston 7 moves, and no piston is scanned for, even
  // with a bubble big enough to lie in the window a ninth piston would have.
  Scene s(480, 100, 2);
  s.wallRingOutsideScan();
  ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.g.flagTable[7], kStartExtents[7] + 3);
  EXPECT_EQ(s.g.flagTable[8], 0);
  EXPECT_EQ(s.g.contactColour, 0);
}

TEST(Pistons, JawsFollowTheBubbleAndNeverClosePast122) {
  struct Step {
    float x, y, closure;
  };
  const Step steps[] = {
      {390, 300, 0},    // left of 400: they stay open
      {450, 100, 0},    // right of 400 but in the upper half: still open
      {450, 300, 50},   // start closing
      {300, 100, 0},    // once moving they follow anywhere, here fully open again
      {450, 100, 0},    // open: the upper half does not move them
      {600, 300, 122},  // closed at most
      {300, 300, 122},  // closed: they stay while the bubble is elsewhere
      {401, 300, 1},
  };
  Scene s;
  for (const Step& st : steps) {
    s.g.bubbleX = st.x;
    s.g.bubbleY = st.y;
    ASSERT_EQ(s.behaviour(), std::nullopt);
    ASSERT_EQ(s.g.positionTable[1], st.closure) << st.x << "," << st.y;
  }
  // And the picture of the closed jaws: one clear row at 287 between them.
  Scene c(600, 300);
  ASSERT_EQ(c.behaviour(), std::nullopt);
  for (int x : {550, 557, 565}) {
    for (int y = 165; y <= 286; ++y) ASSERT_EQ(c.at(x, y), kJawColour) << x << "," << y;
    EXPECT_EQ(c.at(x, 287), 0) << x;
    for (int y = 288; y <= 409; ++y) ASSERT_EQ(c.at(x, y), kJawColour) << x << "," << y;
  }
  EXPECT_EQ(c.at(549, 200), 0);
  EXPECT_EQ(c.at(566, 200), 0);
  EXPECT_EQ(c.at(557, 164), 0);
  // Half closed: both jaws 50 deep, their inner rows cleared with the space between.
  Scene h(450, 300);
  ASSERT_EQ(h.behaviour(), std::nullopt);
  EXPECT_EQ(h.at(557, 214), kJawColour);
  EXPECT_EQ(h.at(557, 215), 0);
  EXPECT_EQ(h.at(557, 359), 0);
  EXPECT_EQ(h.at(557, 360), kJawColour);
}

// The resting-bubble test: time left compared with the previous pass's, allowing for a running
// clock unless cheat mode has stopped it.
TEST(Pistons, RestingBubbleTestAndTheSavedTime) {
  struct Case {
    const char* what;
    float cheat, saved, now;
    bool scans;
  };
  const Case cases[] = {
      {"timed, moving: the clock took 0.1", 0, 300, 299.9f, false},
      {"timed, at rest: 0.09 given back", 0, 300, 299.99f, true},
      {"untimed without cheat mode: every pass", 0, 0, 0, true},
      {"cheat mode, moving", 1, 250, 250, false},
      {"cheat mode, at rest", 1, 250, 250.09f, true},
  };
  for (const Case& c : cases) {
    Scene s(300, 300);
    s.g.cheatMode = c.cheat;
    s.g.savedTimeLeft = c.saved;
    s.g.timeLeft = c.now;
    s.wallRingOutsideScan();
    ASSERT_EQ(s.behaviour(), std::nullopt) << c.what;
    EXPECT_EQ(s.g.contactColour, c.scans ? kWall : 0) << c.what;
    EXPECT_EQ(s.g.savedTimeLeft, c.now) << c.what;
  }
}

// A big bubble resting in column 0 in the corridor, on a timed level: piston 1 beside it grows
// down to the height of its right edge and bursts it, found only by the resting-bubble scan (its
// own column's piston stays out of the tip window).
TEST(Pistons, AStillBubbleIsScannedAndBurstByAPiston) {
  for (const bool stillScan : {true, false}) {
    Scene s(124, 150, 2.5f);
    s.g.cheatMode = 0;
    s.g.timeFlag = 1;
    s.g.timeLeft = s.g.savedTimeLeft = 300;
    s.g.flagTable[0] = -20;
    s.g.flagTable[1] = 34;
    int burstAt = 0;
    for (int n = 1; n <= 12 && !burstAt; ++n) {
      if (!stillScan) s.g.savedTimeLeft = s.g.timeLeft + 0.2f;  // as if the clock had run
      const std::optional<Entry> left = s.pass();
      if (left) {
        EXPECT_EQ(left, Entry::LevelStartRestart);
        EXPECT_EQ(s.seen.last, AttemptOutcome::Burst);
        burstAt = n;
      }
      EXPECT_EQ(s.g.bubbleX, 124) << "it rests";
    }
    if (stillScan)
      EXPECT_EQ(burstAt, 6) << "the pass in which piston 1's strip reaches y = 150";
    else
      EXPECT_EQ(burstAt, 0) << "without the resting-bubble scan nothing finds the piston";
  }
}

}  // namespace
}  // namespace kliv
