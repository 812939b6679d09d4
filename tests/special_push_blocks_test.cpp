// Pushable blocks: which cells the set-up counts, the one-axis rule, where a block may move,
// sinking into a target, the exit opening after the last one, and a level without a block
// picture. Each case is a pass of the behaviour as the collision scan leaves it: the bubble
// pressing against colour 7 (contact colour 7) with the velocity the steering gave it.
#include <gtest/gtest.h>

#include <optional>

#include "specials/behaviours.h"
#include "tests/play_scene.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

constexpr float kExitX = 560, kExitY = 330;

struct Blocks : testing::PlayScene {
  float& bx = g.positionTable[0];
  float& by = g.directionTable[0];
  float& counted = g.positionTable[1];
  float& sunk = g.directionTable[1];

  Blocks() {
    g.specialNumber = 4;
    g.exitX = kExitX;
    g.exitY = kExitY;
    // The exit as the level start leaves it.
    p.pc.circle(kExitX, kExitY, 15, 15);
    p.pc.paint(kExitX, kExitY, 15, 15);
    eraseBubble(p);  // cases put the bubble where they need it
  }
  void cell(int c, int r, float colour) {
    p.pc.filledBox(25.0f * c, 25.0f * r, 25.0f * c + 24, 25.0f * r + 24, colour);
  }
  // The bubble leaning on a block from (x, y) with velocity (vx, vy).
  void leaning(float x, float y, float vx, float vy) {
    g.bubbleX = x;
    g.bubbleY = y;
    g.vx = g.drawnVx = vx;
    g.vy = g.drawnVy = vy;
    g.contactColour = 7;
  }
  void pass() { ASSERT_EQ(jumpOf(pushBlocks), std::nullopt); }
  // Every pixel of cell (c, r) has colour.
  bool cellIs(int c, int r, int colour) const {
    for (int y = 25 * r; y < 25 * r + 25; ++y)
      for (int x = 25 * c; x < 25 * c + 25; ++x)
        if (at(x, y) != colour) return false;
    return true;
  }
};

TEST(PushBlocks, SetUpCountsCellsWhoseTopRowIsColourSevenSevenPixelsIn) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    float expect;
  };
  const Case cases[] = {
      {"a top wall from y = 0 is a row of blocks", 0, 0, 639, 5, 26},
      {"a top wall from y = 1 is none", 0, 1, 639, 6, 0},
      {"side walls left of x = 7 and right of x = 632", 0, 0, 6, 409, 0},
      {"one cell", 200, 200, 224, 224, 1},
      {"a cell in the last row that counts (y = 350)", 200, 350, 224, 374, 1},
      {"a cell below y = 375 is scenery", 200, 375, 224, 399, 0},
      {"a block that leaves out the column seven pixels in", 208, 200, 230, 224, 0},
  };
  for (const Case& c : cases) {
    Blocks s;
    s.p.pc.filledBox(c.x1, c.y1, c.x2, c.y2, 7);
    s.pass();
    EXPECT_EQ(s.counted, c.expect) << c.what;
    EXPECT_EQ(s.sunk, 0) << c.what;
    EXPECT_EQ(s.g.firstPass, 1) << c.what;
    EXPECT_EQ(s.g.blockImage.width > 0, c.expect > 0) << c.what;
    EXPECT_EQ(s.at(int(kExitX), int(kExitY)), 12) << c.what << ": the exit is covered";
    EXPECT_EQ(s.at(int(kExitX) + 14, int(kExitY)), 12) << c.what;
  }
}

// Bubble at (188.5, 212.5) left of the block in cell (8, 8), contact colour 7.
TEST(PushBlocks, TheSmallerVelocityComponentIsDroppedFirstVxOnATie) {
  struct Case {
    const char* what;
    float vx, vy, expectVx, expectVy;
    bool pushed;
  };
  const Case cases[] = {
      {"mostly right: pushes right", 1, 0.5f, 0, 0, true},
      {"mostly right, upward part", 1, -0.5f, 0, 0, true},
      {"a tie drops vx: nothing ahead below", 1, 1, 0, 1, false},
      {"mostly down: nothing ahead below", 0.5f, 1, 0, 1, false},
      {"straight right", 1, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    Blocks s;
    s.cell(8, 8, 7);
    s.leaning(188.5f, 212.5f, c.vx, c.vy);
    s.pass();
    EXPECT_EQ(s.g.vx, c.expectVx) << c.what;
    EXPECT_EQ(s.g.vy, c.expectVy) << c.what;
    EXPECT_EQ(s.cellIs(9, 8, 7), c.pushed) << c.what;
    EXPECT_EQ(s.cellIs(8, 8, 0), c.pushed) << c.what;
    if (c.pushed) {
      EXPECT_EQ(s.g.bubbleX, 200) << c.what << ": half a cell on, snapped to 12.5";
      EXPECT_EQ(s.g.bubbleY, 212.5f) << c.what;
      EXPECT_EQ(s.g.drawnVx, 0) << c.what;
      EXPECT_EQ(s.bx, 225) << c.what;
      EXPECT_EQ(s.by, 200) << c.what;
    } else {
      EXPECT_EQ(s.g.bubbleX, 188.5f) << c.what;
    }
  }
}

// The block in cell (8, 8); the far edge of the cell it would move into gets a colour.
TEST(PushBlocks, ABlockMovesOnlyIntoACellWhoseFarEdgeIsFloorOrTarget) {
  struct Case {
    const char* what;
    float farColour;
    bool down;  // pushed down from above, else right from the left
    bool moves;
  };
  const Case cases[] = {
      {"open floor", 0, false, true},
      {"target colour", 9, false, true},
      {"another block", 7, false, false},
      {"a fragile wall", 8, false, false},
      {"bubble colour 1 is free for the bubble, not for a block", 1, false, false},
      {"bubble colour 2 the same", 2, false, false},
      {"a deadly colour", 4, false, false},
      {"down onto open floor", 0, true, true},
      {"down into a wall", 7, true, false},
      {"down onto colour 1", 1, true, false},
  };
  for (const Case& c : cases) {
    Blocks s;
    testing::TestHost host(s.p.pc);
    s.cell(8, 8, 7);
    if (c.down) {
      s.p.pc.filledBox(200, 245, 224, 249, c.farColour);  // bottom rows of cell (8, 9)
      s.leaning(212.5f, 188.5f, 0, 1);
    } else {
      s.p.pc.filledBox(245, 200, 249, 224, c.farColour);  // right columns of cell (9, 8)
      s.leaning(188.5f, 212.5f, 1, 0);
    }
    s.pass();
    const int toC = c.down ? 8 : 9, toR = c.down ? 9 : 8;
    EXPECT_EQ(s.cellIs(8, 8, 0), c.moves) << c.what;
    EXPECT_EQ(s.at(25 * toC + 12, 25 * toR + 12), c.moves ? 7 : 0) << c.what;
    EXPECT_EQ(host.tones.size(), c.moves ? 6u : 0u) << c.what << ": push tones";
    if (!c.moves) {
      EXPECT_TRUE(s.cellIs(8, 8, 7)) << c.what;
      EXPECT_EQ(s.g.bubbleX, c.down ? 212.5f : 188.5f) << c.what;
      EXPECT_EQ(s.g.bubbleY, c.down ? 188.5f : 212.5f) << c.what;
      EXPECT_EQ(c.down ? s.g.vy : s.g.vx, 1) << c.what;
    } else if (c.down) {
      EXPECT_EQ(s.g.bubbleY, 200) << c.what;
      EXPECT_EQ(s.g.vy, 0) << c.what;
      EXPECT_EQ(s.by, 225) << c.what;
      EXPECT_EQ(s.g.drawnVy, 1) << c.what << ": only a sideways push stops the drawn velocity";
    }
  }
}

TEST(PushBlocks, AnOffCentreOrDistantBubblePushesNothing) {
  struct Case {
    const char* what;
    float x, y;
    bool moves;
  };
  const Case cases[] = {
      {"10 off the block's middle row still pushes", 188.5f, 202, true},
      {"11 off does not", 188.5f, 201, false},
  };
  for (const Case& c : cases) {
    Blocks s;
    s.cell(8, 8, 7);
    s.leaning(c.x, c.y, 1, 0);
    s.pass();
    EXPECT_EQ(s.cellIs(8, 8, 0), c.moves) << c.what;
  }
}

TEST(PushBlocks, SunkBlocksLeaveTheirTargetsEmptyAndTheLastOneOpensTheExit) {
  Blocks s;
  testing::TestHost host(s.p.pc);
  s.cell(8, 8, 7);    // pushed right onto the target in cell (9, 8)
  s.cell(9, 8, 9);
  s.cell(16, 4, 7);   // pushed down onto the target in cell (16, 5)
  s.cell(16, 5, 9);
  s.leaning(188.5f, 212.5f, 1, 0);
  s.pass();
  EXPECT_EQ(s.counted, 2);
  EXPECT_EQ(s.sunk, 1);
  EXPECT_TRUE(s.cellIs(8, 8, 0));
  EXPECT_TRUE(s.cellIs(9, 8, 0)) << "the block and its target are gone";
  EXPECT_EQ(s.at(int(kExitX), int(kExitY)), 12) << "one block is still out";
  ASSERT_EQ(host.tones.size(), 6u + 13u) << "push tones, then a falling tone per ring";
  EXPECT_EQ(host.tones[6].frequency, 1400);
  EXPECT_EQ(host.tones[18].frequency, 200);

  s.leaning(412.5f, 88.5f, 0, 1);
  s.pass();
  EXPECT_EQ(s.sunk, 2);
  EXPECT_TRUE(s.cellIs(16, 4, 0));
  EXPECT_TRUE(s.cellIs(16, 5, 0));
  EXPECT_EQ(s.at(int(kExitX), int(kExitY)), 15) << "the exit is the goal again";
  EXPECT_EQ(s.at(int(kExitX) - 14, int(kExitY)), 15);
  ASSERT_FALSE(host.tones.empty());
  EXPECT_EQ(host.tones.back().frequency, 3000);
  EXPECT_FLOAT_EQ(host.tones.back().ticks, 3);
}

TEST(PushBlocks, WithNoBlockPictureAtSetUpAPushMovesNothing) {
  Blocks s;
  // A picture left by an earlier level must not be pushed around here.
  s.g.blockImage = s.p.pc.getBlock(0, 0, 24, 24);
  // A colour-7 cell below the counted rows: a wall to lean on, but no block picture is taken.
  s.cell(8, 15, 7);
  s.leaning(188.5f, 387.5f, 1, 0);
  s.pass();
  EXPECT_EQ(s.counted, 0);
  EXPECT_TRUE(s.cellIs(8, 15, 7));
  EXPECT_TRUE(s.cellIs(9, 15, 0));
  EXPECT_EQ(s.g.bubbleX, 188.5f);
  EXPECT_EQ(s.g.vx, 1);
}

}  // namespace
}  // namespace kliv
