// One pass of the game loop: motion and frictions, the time bar, the direction indicator, the
// speed limit, the special dispatch, and what a pass costs in virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "frame/pc/transfer.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/game_loop.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

// No steering device, so a pass changes the velocity only by the level's forces.
struct Scene : testing::PlayScene {
  // One pass; the entry it jumped to, if it left.
  std::optional<Entry> pass() { return jumpOf(gameLoopPass); }
};

// The fixture is itself a scene, so a test can set the state and call pass() directly. Tests that
// loop over cases build a separate Scene for each case, so no velocity, time or lost life carries
// over.
struct Flight : ::testing::Test, Scene {};

// The first seven numbers are the state before the pass, the last two the velocity after it. The
// rows are filled by position, so the field order must match the table.
struct MotionCase {
  const char* what;
  float vx, vy, hFriction, vFriction, drift, force, previousVerticalFlag;
  float expectVx, expectVy;
};

// The comparisons are exact, so expected values are written as the float steps that produce them.
// Some rows pin the order: gravity before friction gives 0.05 - 0.04, whereas friction first would
// find vy at 0 and leave 0.05. Likewise 0.03 is stopped before the drift of 0.5 is added, not
// after.
TEST_F(Flight, MotionForcesAndFrictionsInTheirOrder) {
  const MotionCase cases[] = {
      {"below the friction threshold stops exactly", 0.03f, 0, 1, 0, 0, 0, 0, 0, 0},
      {"friction takes 0.04 per unit", 1, 0, 1, 0, 0, 0, 0, 1 - 0.04f, 0},
      {"friction against a leftward bubble", -1, 0, 1, 0, 0, 0, 0, -1 + 0.04f, 0},
      {"drift comes after the friction", 0.03f, 0, 1, 0, 0.5f, 0, 0, 0.5f, 0},
      {"no horizontal friction leaves vx", 0.7f, 0, 0, 0, 0, 0, 0, 0.7f, 0},
      {"no vertical friction leaves vy", 0, 0.01f, 0, 0, 0, 0, 0, 0, 0.01f},
      {"vertical friction stops a slow climb", 0, -0.03f, 0, 1, 0, 0, 0, 0, 0},
      {"gravity of 1 adds 0.05", 0, 0, 0, 0, 0, 1, 0, 0, 0.05f},
      {"lift pulls up", 0, 0, 0, 0, 0, -2, 0, 0, -0.1f},
      {"no gravity in the pass after a rebound", 0, 0.5f, 0, 0, 0, 1, 1, 0, 0.5f},
      {"gravity first, then friction", 0, 0, 0, 1, 0, 1, 0, 0, 0.05f - 0.04f},
  };
  for (const MotionCase& c : cases) {
    Scene f;
    f.g.vx = c.vx;
    f.g.vy = c.vy;
    f.g.horizontalFriction = c.hFriction;
    f.g.verticalFriction = c.vFriction;
    f.g.horizontalDrift = c.drift;
    f.g.verticalForce = c.force;
    f.g.verticalFlag = c.previousVerticalFlag;
    ASSERT_EQ(f.pass(), std::nullopt) << c.what;
    EXPECT_EQ(f.g.vx, c.expectVx) << c.what;
    EXPECT_EQ(f.g.vy, c.expectVy) << c.what;
    // Under gravity of 1, for example, vy ends at 0.05 while bubbleY is still 240: the new
    // velocity first shows in the position one pass later.
    EXPECT_EQ(f.g.bubbleX, 320 + c.vx) << c.what << ": the centre moves by the old velocity";
    EXPECT_EQ(f.g.bubbleY, 240 + c.vy) << c.what;
  }
}

// Passes 1 to 6 give 3 to 18; pass 7 would give 21 and is held at 20, as is pass 8. Since each
// pass moves by the old velocity, the bubble travels 0 + 3 + ... + 18 + 20 = 83, from x = 30 to
// 113.
TEST_F(Flight, DriftWithoutFrictionGrowsUntilTheSpeedLimit) {
  g.horizontalDrift = 3;
  g.bubbleX = 30;
  bubbleDrawing(p);
  float last = 0;
  for (int i = 1; i <= 8; ++i) {
    ASSERT_EQ(pass(), std::nullopt);
    EXPECT_EQ(g.vx, std::min(3.0f * static_cast<float>(i), 20.0f)) << "pass " << i;
    last = g.vx;
  }
  EXPECT_EQ(last, 20) << "twice the radius";
}

// Each axis is cut on its own and keeps its sign. Scaling the whole vector to preserve its
// direction would give vy of about -16.7 instead of -20.
TEST_F(Flight, SpeedLimitPerAxis) {
  g.vx = 30;
  g.vy = -25;
  ASSERT_EQ(pass(), std::nullopt);
  EXPECT_EQ(g.vx, 20);
  EXPECT_EQ(g.vy, -20);
}

// A pass takes 0.1 off the time left, and the rounding of repeated float subtraction decides the
// last pass: 100 needs 1001 passes, not 1000. Computing in double could shift these counts.
TEST_F(Flight, TimeRunsOutInThePassSinglePrecisionGives) {
  for (auto [timeLeft, expectedPass] : {std::pair{1.0f, 10}, {10.0f, 100}, {100.0f, 1001}}) {
    Scene f;
    f.g.timeFlag = 1;
    f.g.timeLeft = timeLeft;
    // An idle pass would give 0.09 back and stretch the countdown about tenfold.
    f.g.vx = 0.001f;  // never an idle pass
    int passes = 0;
    std::optional<Entry> left;
    // The cap turns a countdown that never ends into a failed check instead of a hang.
    while (!left && passes < 2000) {
      ++passes;
      left = f.pass();
    }
    EXPECT_EQ(passes, expectedPass) << "time left " << timeLeft;
    EXPECT_EQ(left, Entry::LevelStartRestart);
    EXPECT_EQ(f.seen.last, AttemptOutcome::Burst);
    EXPECT_EQ(f.g.lives, 2) << "running out of time costs a life";
  }
}

TEST_F(Flight, IdlePassRaisesTimeLeftAndDrawsNothing) {
  g.timeLeft = 5;
  ASSERT_EQ(pass(), std::nullopt);
  EXPECT_EQ(g.timeLeft, 5 + 0.09f) << "untimed: only the idle compensation";
  g.timeFlag = 1;
  ASSERT_EQ(pass(), std::nullopt);
  // The order of the float operations matters for the exact match: 5.09 drops to 4.99, then rises
  // to 5.08, a net loss of 0.01 for a timed idle pass.
  EXPECT_EQ(g.timeLeft, (5 + 0.09f) - 0.1f + 0.09f);
  EXPECT_EQ(at(5, 455), 4) << "the time bar is eaten at x = time left";
}

// The velocity is divided by its larger component, so (3, 1) becomes (1, 1/3) and the longer side
// is always 1 in size. A bubble at rest must give (0, 0) rather than a division by zero.
TEST_F(Flight, DirectionIndicatorShowsDirectionNotSpeed) {
  struct Case {
    float vx, vy, dx, dy;
  };
  const Case cases[] = {{3, 1, 1, 1 / 3.0f}, {1, -3, 1 / 3.0f, -1}, {2, 2, 1, 1},
                        {-2, 2, -1, 1},      {0, 0, 0, 0},           {0, -0.5f, 0, -1}};
  for (const Case& c : cases) {
    g.vx = c.vx;
    g.vy = c.vy;
    directionIndicator(p);
    EXPECT_FLOAT_EQ(g.dirX, c.dx) << c.vx << "," << c.vy;
    EXPECT_FLOAT_EQ(g.dirY, c.dy) << c.vx << "," << c.vy;
  }
  g.vx = 5;
  g.vy = 0;
  directionIndicator(p);
  EXPECT_EQ(at(30, 430), 14);
  g.vx = 0;
  g.vy = 5;
  directionIndicator(p);
  EXPECT_EQ(at(30, 430), 0) << "the previous line is erased";
  EXPECT_EQ(at(20, 440), 14);
}

// The range check follows the rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and is
// refused.
TEST_F(Flight, SpecialNumbersRoundedAndChecked) {
  for (float n : {0.0f, 7.0f, 8.0f, 10.5f, 11.0f, 255.0f, 255.4f}) {
    Scene f;
    f.g.specialNumber = n;
    EXPECT_EQ(f.pass(), std::nullopt) << n;
  }
  for (float n : {255.5f, 256.0f, 1000.0f}) {
    Scene f;
    f.g.specialNumber = n;
    EXPECT_THROW(f.pass(), RuntimeFailure) << n;
  }
}

// The pace of play: a pass that redraws a bubble of radius 10 takes about one display frame of
// virtual time; a pass in which nothing moved costs a small part of that.
TEST_F(Flight, PassCostsAboutOneFrame) {
  g.timeFlag = 1;
  g.timeLeft = 300;
  g.vx = 2;
  // This first pass is left out of the measurement; the clock is read after it.
  ASSERT_EQ(pass(), std::nullopt);
  const int64_t start = p.pc.now;
  ASSERT_EQ(pass(), std::nullopt);
  const double moving = static_cast<double>(p.pc.now - start) / kNanosPerSecond;
  EXPECT_GE(moving, 1.0 / 70);
  EXPECT_LE(moving, 1.0 / 50);

  Scene still;
  still.g.timeFlag = 1;
  still.g.timeLeft = 300;
  ASSERT_EQ(still.pass(), std::nullopt);
  const int64_t from = still.p.pc.now;
  ASSERT_EQ(still.pass(), std::nullopt);
  const double idle = static_cast<double>(still.p.pc.now - from) / kNanosPerSecond;
  // The limit is relative to the moving pass just measured, so with that at most 20 ms, an idle
  // pass must stay under 4 ms.
  EXPECT_LT(idle, moving / 5);
}

}  // namespace
}  // namespace kliv
