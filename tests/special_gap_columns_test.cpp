// Behaviours 7 and 8: the gaps' set-up, the strips each pass draws, the turn one step beyond the
// limits, and when the bubble is scanned (inside a column away from its gap's middle, or at
// rest). A wall just outside the bubble's scan circle shows a scan as contact colour 7.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>

#include "frame/program/control.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

constexpr float kWall = 7;

struct Scene : testing::PlayScene {
  // Set-up done, gaps where the set-up puts them, the still test quiet (time left unchanged).
  explicit Scene(float x = 40, float y = 200, float size = 1) {
    for (std::size_t i = 0; i < 6; ++i) {
      g.positionTable[i] = 50 * static_cast<float>(i) + 100;
      g.directionTable[i] = i % 2 == 0 ? 4.0f : -4.0f;
    }
    g.firstPass = 1;
    g.timeLeft = g.savedTimeLeft = 0;
    eraseBubble(p);
    g.sizeFactor = size;
    moveBubble(x, y);
  }
  std::optional<Entry> behaviour() { return jumpOf(gapColumns); }
};

TEST(GapColumns, SetUpPutsTheGapsAndTheirSpeeds) {
  Scene s;
  s.g.firstPass = 0;
  s.g.positionTable = {};
  s.g.directionTable = {};
  // The set-up goes on with the pass's own step: the gaps have moved once.
  ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.g.firstPass, 1);
  EXPECT_EQ(s.g.directionTable[0], 4) << "2 cos 0 + 2";
  EXPECT_EQ(s.g.positionTable[0], 104);
  for (std::size_t i = 1; i < 6; ++i) {
    const float d = s.g.directionTable[i];
    EXPECT_EQ(d < 0, i % 2 == 1) << "odd columns move up, column " << i;
    EXPECT_LT(std::fabs(d), 4.0f) << "3.14 is short of pi, column " << i;
    EXPECT_GT(std::fabs(d), 3.9999f) << "column " << i;
    EXPECT_EQ(s.g.positionTable[i], 50 * static_cast<float>(i) + 100 + d) << "column " << i;
  }
}

// Each pass closes a strip of the speed's height at the gap's trailing edge in the column's
// colour and opens one at its leading edge, 20 pixels either side of the middle.
TEST(GapColumns, StripsCloseBehindAndOpenAheadOfTheGap) {
  struct Case {
    std::size_t column;
    float middle, speed;
    int closeTop, openTop;  // both strips are speed + 1 rows high
  };
  const Case cases[] = {
      {0, 100, 4, 80, 120},   // down: closes above, opens below
      {1, 150, -4, 170, 130},  // up: the strips are drawn downward from the edges as well
      {5, 250, 2, 230, 270},
  };
  for (const Case& c : cases) {
    Scene s;
    const int left = 80 * static_cast<int>(c.column) + 80;
    s.p.pc.filledBox(static_cast<float>(left), 6, static_cast<float>(left + 15), 402, 3);
    s.g.positionTable[c.column] = c.middle;
    s.g.directionTable[c.column] = c.speed;
    ASSERT_EQ(s.behaviour(), std::nullopt);
    const int rows = static_cast<int>(std::fabs(c.speed)) + 1;
    for (int x : {left, left + 15}) {
      EXPECT_EQ(s.at(x, c.closeTop - 1), 3) << c.column;
      EXPECT_EQ(s.at(x, c.closeTop), 9 + static_cast<int>(c.column)) << c.column;
      EXPECT_EQ(s.at(x, c.closeTop + rows - 1), 9 + static_cast<int>(c.column)) << c.column;
      EXPECT_EQ(s.at(x, c.closeTop + rows), 3) << c.column;
      EXPECT_EQ(s.at(x, c.openTop - 1), 3) << c.column;
      EXPECT_EQ(s.at(x, c.openTop), 0) << c.column;
      EXPECT_EQ(s.at(x, c.openTop + rows - 1), 0) << c.column;
      EXPECT_EQ(s.at(x, c.openTop + rows), 3) << c.column;
    }
    EXPECT_EQ(s.at(left - 1, c.closeTop), 0) << "16 pixels wide, column " << c.column;
    EXPECT_EQ(s.at(left + 16, c.closeTop), 0) << "16 pixels wide, column " << c.column;
    EXPECT_EQ(s.g.positionTable[c.column], c.middle + c.speed) << c.column;
  }
}

// A gap turns once its middle is beyond 30 or 370, so it goes one step past the limit at most.
TEST(GapColumns, TurnsOneStepBeyondTheLimit) {
  struct Case {
    float middle, speed, middleAfter, speedAfter;
  };
  const Case cases[] = {
      {366, 4, 370, 4}, {368, 4, 372, -4}, {34, -4, 30, -4}, {32, -4, 28, 4}, {370, -4, 366, -4},
  };
  for (const Case& c : cases) {
    Scene s;
    s.g.positionTable[0] = c.middle;
    s.g.directionTable[0] = c.speed;
    ASSERT_EQ(s.behaviour(), std::nullopt);
    EXPECT_EQ(s.g.positionTable[0], c.middleAfter) << c.middle;
    EXPECT_EQ(s.g.directionTable[0], c.speedAfter) << c.middle;
  }
  // Over many passes from the set-up, every gap stays within a step of 30..370 and uses it all.
  Scene s;
  s.g.firstPass = 0;
  float low[6], high[6];
  for (std::size_t i = 0; i < 6; ++i) low[i] = 1000, high[i] = -1000;
  for (int pass = 0; pass < 400; ++pass) {
    ASSERT_EQ(s.behaviour(), std::nullopt);
    for (std::size_t i = 0; i < 6; ++i) {
      low[i] = std::min(low[i], s.g.positionTable[i]);
      high[i] = std::max(high[i], s.g.positionTable[i]);
    }
  }
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_LT(low[i], 30) << i;
    EXPECT_GE(low[i], 26) << i;
    EXPECT_GT(high[i], 370) << i;
    EXPECT_LE(high[i], 374) << i;
  }
}

// The bubble is scanned when its centre is within 8 pixels of a column's middle (x = c + 7) and
// more than 11 from its gap's middle as it stands after this pass's step. A bubble of radius 5
// keeps its scan circle clear of the strips.
TEST(GapColumns, ScansABubbleInAColumnAwayFromTheGapMiddle) {
  struct Case {
    float x, dy;  // dy from the gap's middle after the step (104 for column 0)
    bool scanned;
  };
  const Case cases[] = {
      {87, 0, false},   {87, 11, false}, {87, 12, true},  {87, -12, true},
      {79.5f, 12, true}, {79, 12, false}, {94.9f, 12, true}, {95, 12, false},
  };
  for (const Case& c : cases) {
    Scene s(c.x, 104 + c.dy, 0.5f);
    s.wallRingOutsideScan();
    ASSERT_EQ(s.behaviour(), std::nullopt) << c.x << "," << c.dy;
    EXPECT_EQ(s.g.contactColour == kWall, c.scanned) << c.x << "," << c.dy;
    EXPECT_EQ(s.g.savedTimeLeft, s.g.timeLeft) << "left as time left at the end";
  }
}

// A bubble at rest is seen from time left having risen since the last pass, with no allowance
// for a running clock: a timed level's idle pass (0.1 down, 0.09 up) is not seen.
TEST(GapColumns, ScansABubbleAtRestFromTimeLeft) {
  struct Case {
    const char* what;
    float saved, now;
    bool scanned;
  };
  const Case cases[] = {
      {"idle pass, untimed level", 5, 5.09f, true},
      {"idle pass, timed level", 5.1f, 5.09f, false},
      {"moving pass, untimed level", 5, 5, false},
      {"a rise within the margin", 0, 0.004f, false},
      {"a rise just beyond it", 0, 0.006f, true},
  };
  for (const Case& c : cases) {
    Scene s;
    s.wallRingOutsideScan();
    s.g.savedTimeLeft = c.saved;
    s.g.timeLeft = c.now;
    ASSERT_EQ(s.behaviour(), std::nullopt) << c.what;
    EXPECT_EQ(s.g.contactColour == kWall, c.scanned) << c.what;
    EXPECT_EQ(s.g.savedTimeLeft, c.now) << c.what;
  }
}

// A column that reaches a bubble resting in its way bursts it through the scan of this pass.
TEST(GapColumns, AClosingStripBurstsABubbleAtRestInTheColumn) {
  Scene s(87, 104 - 16);
  s.g.positionTable[0] = 100;
  s.g.directionTable[0] = 4;  // closes rows 80..84, the top of the bubble's scan circle
  EXPECT_EQ(s.behaviour(), Entry::LevelStartRestart);
  EXPECT_EQ(s.seen.last, AttemptOutcome::Burst);
}

}  // namespace
}  // namespace kliv
