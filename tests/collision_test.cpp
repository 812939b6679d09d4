// The collision scan reads the colours on the bubble's rim; the wall response slides the bubble
// up to a wall and rebounds it. Each case draws a tiny scene around a bubble at (100, 100).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/collision.h"
#include "play/rim_rows.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

constexpr float kWall = 7, kFragile = 8, kDeadly = 4, kGoal = 15;

// The bubble drawn at (100, 100) with radius 10; its own colours are free.
struct Scene : testing::PlayScene {
  Scene() : PlayScene(100, 100) { g.reboundFactor = 0.5f; }
  // Every pixel at distance >= d from the centre, within a window around it, takes colour.
  void outsideOf(float d, float colour) {
    for (int y = 70; y <= 130; ++y)
      for (int x = 70; x <= 130; ++x)
        if ((x - 100) * (x - 100) + (y - 100) * (y - 100) >= d * d) p.pc.pset(x, y, colour);
  }
  // The bubble has moved from its drawing at (100, 100) by (vx, vy), as a pass would move it.
  void fly(float vx, float vy) {
    g.vx = vx;
    g.vy = vy;
    g.bubbleX = g.lastDrawnX + vx;
    g.bubbleY = g.lastDrawnY + vy;
  }
  // Pixels of the bubble's colours that are not part of its drawing at the centre.
  int strayBubblePixels() const {
    const float cx = std::nearbyint(g.bubbleX), cy = std::nearbyint(g.bubbleY);
    int stray = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint8_t c = p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x];
        if ((c == 1 || c == 2) && std::hypot(x - cx, y - cy) > 10.5f) ++stray;
      }
    return stray;
  }
};

TEST(RimRows, ComeCloserTowardTheRimAndEndAtTheRadius) {
  struct Case {
    float radius;
    std::vector<float> rows;
  };
  const Case cases[] = {
      {10, {0, 3.5f, 6.125f, 8.09375f, 9.5703125f, 10}},
      {20, {0, 7, 12.25f, 16.1875f, 19.140625f, 20}},
      {0, {0, 0}},  // no size: one row and the final row, no endless walk
  };
  for (const Case& c : cases) {
    std::vector<float> got;
    for (RimRows rows(c.radius); !rows.done(); rows.advance()) got.push_back(rows.row());
    ASSERT_EQ(got.size(), c.rows.size()) << "R = " << c.radius;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.rows[i]) << "R = " << c.radius;
  }
}

TEST(RimRows, SamplesLieOnTheCircleOneOutsideTheRadius) {
  for (RimRows rows(10); !rows.done(); rows.advance()) {
    const float u = rows.row(), h = rimHalfHeight(u, 10);
    EXPECT_NEAR(std::hypot(u + 1, h), 11, 1e-4) << "row " << u;
  }
}

TEST(RimWalk, RunsThroughTheRowsCyclically) {
  RimWalk walk(10);
  const float expected[][2] = {{0, 11},        {3.5f, 0},      {6.125f, 0}, {8.09375f, 0},
                               {9.5703125f, 0}, {10, 0},        {0, 11},     {3.5f, 0}};
  for (const auto& e : expected) {
    EXPECT_FLOAT_EQ(walk.row(), e[0]);
    if (e[0] == 0 || e[0] == 10) {
      EXPECT_FLOAT_EQ(walk.halfHeight(), e[1]);
    }
    walk.advance();
  }
}

TEST(CollisionScan, RadiusTenSamplesElevenAndLeavesAWallAtTwelveUntouched) {
  struct Case {
    float wallDistance;
    ScanResult expected;
  };
  for (const Case c : {Case{12, ScanResult::Clear}, Case{11, ScanResult::Wall}}) {
    Scene s;
    s.outsideOf(c.wallDistance, kWall);
    EXPECT_EQ(scanRim(s.p), c.expected) << "wall at " << c.wallDistance;
  }
  // The same with the deadly colour: at 12 the bubble flies on, at 11 it bursts.
  for (const Case c : {Case{12, ScanResult::Clear}, Case{11, ScanResult::Burst}}) {
    Scene s;
    s.outsideOf(c.wallDistance, kDeadly);
    EXPECT_EQ(scanRim(s.p), c.expected) << "deadly at " << c.wallDistance;
  }
}

TEST(CollisionScan, ColourClasses) {
  struct Case {
    float colour;
    ScanResult expected;
  };
  const Case cases[] = {{0, ScanResult::Clear},  {1, ScanResult::Clear},  {2, ScanResult::Clear},
                        {3, ScanResult::Burst},  {6, ScanResult::Burst},  {7, ScanResult::Wall},
                        {8, ScanResult::Wall},   {9, ScanResult::Burst},  {14, ScanResult::Burst},
                        {15, ScanResult::Goal}};
  for (const Case& c : cases) {
    Scene s;
    s.box(111, 95, 115, 105, c.colour);
    EXPECT_EQ(scanRim(s.p), c.expected) << "colour " << c.colour;
  }
}

TEST(CollisionScan, OffTheScreenIsDeadly) {
  Scene s;
  s.g.bubbleX = s.g.lastDrawnX = 5;
  EXPECT_EQ(scanRim(s.p), ScanResult::Burst);
}

TEST(CollisionScan, FragileWallBreaksOnlyAboveFourTowardIt) {
  struct Case {
    const char* name;
    bool floor;  // else a wall on the right
    float vx, vy, collisionsOff;
    ScanResult expected;
  };
  const Case cases[] = {
      {"right at 4", false, 4, 0, 0, ScanResult::Wall},
      {"right at 4.01", false, 4.01f, 0, 0, ScanResult::Burst},
      {"right at 4.01, collisions off", false, 4.01f, 0, 1, ScanResult::Burst},
      {"away from it at 4.01", false, -4.01f, 0, 0, ScanResult::Wall},
      {"floor at 4", true, 0, 4, 0, ScanResult::Wall},
      {"floor at 4.01", true, 0, 4.01f, 0, ScanResult::Burst},
  };
  for (const Case& c : cases) {
    Scene s;
    if (c.floor)
      s.box(60, 111, 140, 140, kFragile);
    else
      s.box(111, 60, 140, 140, kFragile);
    s.g.vx = c.vx;  // the velocity that brought it here; the centre is still the drawn one
    s.g.vy = c.vy;
    s.g.collisionsOff = c.collisionsOff;
    EXPECT_EQ(scanRim(s.p), c.expected) << c.name;
    if (c.expected == ScanResult::Wall) {
      EXPECT_EQ(s.g.contactColour, kFragile) << c.name;
    }
  }
}

TEST(CollisionScan, PlainWallNeverBreaks) {
  Scene s;
  s.box(111, 60, 140, 140, kWall);
  s.g.vx = 15;
  EXPECT_EQ(scanRim(s.p), ScanResult::Wall);
  EXPECT_EQ(s.g.contactColour, kWall);
}

TEST(CollisionScan, EarlierSampleWinsBetweenGoalAndDeadly) {
  // Order of the samples: rows from the middle (straight above and below) out to the sides; in
  // a row the left side before the right, and above before below.
  struct Place {
    float x1, y1, x2, y2;
  };
  const Place above{96, 85, 104, 89}, below{96, 111, 104, 115}, left{85, 96, 89, 104}, right{111, 96, 115, 104};
  struct Case {
    const char* name;
    Place goal, deadly;
    ScanResult expected;
  };
  const Case cases[] = {
      {"goal above, deadly at the side", above, right, ScanResult::Goal},
      {"deadly above, goal at the side", right, above, ScanResult::Burst},
      {"goal left, deadly right", left, right, ScanResult::Goal},
      {"deadly left, goal right", right, left, ScanResult::Burst},
      {"goal above, deadly below", above, below, ScanResult::Goal},
      {"deadly above, goal below", below, above, ScanResult::Burst},
  };
  for (const Case& c : cases) {
    Scene s;
    s.box(c.goal.x1, c.goal.y1, c.goal.x2, c.goal.y2, kGoal);
    s.box(c.deadly.x1, c.deadly.y1, c.deadly.x2, c.deadly.y2, kDeadly);
    EXPECT_EQ(scanRim(s.p), c.expected) << c.name;
  }
}

TEST(CollisionScan, GoalPutsTheBubbleOnItsDrawnPositionInWholePixels) {
  Scene s;
  s.g.lastDrawnX = 100.4f;
  s.g.lastDrawnY = 99.5f;
  s.g.bubbleX = 102.7f;
  s.g.bubbleY = 99.2f;
  s.box(96, 85, 104, 88, kGoal);
  ASSERT_EQ(scanRim(s.p), ScanResult::Goal);
  EXPECT_EQ(s.g.bubbleX, 100);
  EXPECT_EQ(s.g.bubbleY, 100);  // 99.5 goes to the even neighbour
}

TEST(CollisionScan, WithCollisionsOffADeadlyColourSetsTheBubbleBackAndStopsIt) {
  Scene s;
  s.box(112, 60, 140, 140, kDeadly);
  s.g.collisionsOff = 1;
  s.fly(3, -1);
  EXPECT_EQ(scanRim(s.p), ScanResult::Clear);
  EXPECT_EQ(s.g.bubbleX, 100);
  EXPECT_EQ(s.g.bubbleY, 100);
  EXPECT_EQ(s.g.vx, 0);
  EXPECT_EQ(s.g.vy, 0);
  collisionScan(s.p);  // the public scan returns normally too: no burst
}

TEST(CollisionScan, AGrowingBubbleFallsBackToItsDrawnSize) {
  struct Case {
    const char* name;
    float colour, collisionsOff;
    ScanResult expected;
    float sizeAfter;
  };
  const Case cases[] = {
      {"wall", kWall, 0, ScanResult::Clear, 1},
      {"deadly, collisions off", kDeadly, 1, ScanResult::Clear, 1},
      {"deadly", kDeadly, 0, ScanResult::Burst, 1.5f},
  };
  for (const Case& c : cases) {
    Scene s;
    s.outsideOf(13, c.colour);  // out of reach at radius 10, touched at 15
    s.g.sizeFactor = 1.5f;
    s.g.collisionsOff = c.collisionsOff;
    EXPECT_EQ(scanRim(s.p), c.expected) << c.name;
    EXPECT_EQ(s.g.sizeFactor, c.sizeAfter) << c.name;
  }
}

TEST(WallResponse, DoesNothingWithoutVelocity) {
  Scene s;
  s.outsideOf(11, kWall);
  const auto before = s.screen();
  const GameState state = s.g;
  wallResponse(s.p);
  EXPECT_EQ(s.screen(), before);
  EXPECT_EQ(s.g.bubbleX, state.bubbleX);
  EXPECT_EQ(s.g.bubbleY, state.bubbleY);
  EXPECT_EQ(s.g.verticalFlag, 0);
  EXPECT_EQ(s.g.horizontalFlag, 0);
}

TEST(WallResponse, Rebounds) {
  struct Case {
    const char* name;
    float vx, vy;
    bool floor, rightWall;
    float vflag, hflag, vxAfter, vyAfter, xAfter, yAfter;
  };
  // Floor from y = 114: the bubble slides from 100 down to 102, where its rim (113) just clears
  // the floor, then rebounds: vy = -3 x 0.5 is added once. The same on the right with x.
  const Case cases[] = {
      {"straight drop", 0, 3, true, false, 1, 0, 0, -1.5f, 100, 100.5f},
      {"straight into a side wall", 3, 0, false, true, 0, 1, -1.5f, 0, 100.5f, 100},
      {"slanting onto a floor", 1, 3, true, false, 1, 0, 1, -1.5f, 100 + 2.0f / 3.0f, 100.5f},
      {"into a corner", 3, 3, true, true, 1, 1, -1.5f, -1.5f, 100.5f, 100.5f},
  };
  for (const Case& c : cases) {
    Scene s;
    if (c.floor) s.box(0, 114, 300, 200, kWall);
    if (c.rightWall) s.box(114, 0, 200, 300, kWall);
    s.fly(c.vx, c.vy);
    collisionScan(s.p);
    EXPECT_EQ(s.g.contactColour, kWall) << c.name;
    EXPECT_EQ(s.g.verticalFlag, c.vflag) << c.name;
    EXPECT_EQ(s.g.horizontalFlag, c.hflag) << c.name;
    EXPECT_FLOAT_EQ(s.g.vx, c.vxAfter) << c.name;
    EXPECT_FLOAT_EQ(s.g.vy, c.vyAfter) << c.name;
    EXPECT_FLOAT_EQ(s.g.bubbleX, c.xAfter) << c.name;
    EXPECT_FLOAT_EQ(s.g.bubbleY, c.yAfter) << c.name;
    // Redrawn where it now is, and nothing of the old drawing left near the wall.
    EXPECT_EQ(s.g.lastDrawnX, s.g.bubbleX) << c.name;
    EXPECT_EQ(s.g.lastDrawnY, s.g.bubbleY) << c.name;
    EXPECT_EQ(s.p.pc.point(s.g.bubbleX - 10, s.g.bubbleY), 1) << c.name;
    EXPECT_EQ(s.strayBubblePixels(), 0) << c.name;
  }
}

}  // namespace
}  // namespace kliv
