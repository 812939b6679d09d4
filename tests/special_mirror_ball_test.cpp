// The mirror ball: how its speed follows the steering acceleration, what its eight probes make of
// the screen (strike, vanish or draw), and its set-up starting over when the level is reloaded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "levels/level_start.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"
#include "tests/test_host.h"
#include "tools/play/replay_run.h"

namespace kliv {
namespace {

bool ballColour(int c) { return c == 12 || c == 14; }
bool lightningColour(int c) { return c == 4 || c == 6 || c == 12 || c == 14; }

// The bubble of the play scene at (320, 240), radius 10, and the ball wherever a case puts it.
struct Ball : testing::PlayScene {
  float& ballX = g.positionTable[0];
  float& ballY = g.directionTable[0];
  float& drawnX = g.positionTable[1];
  float& drawnY = g.directionTable[1];
  float& factor = g.positionTable[2];

  Ball() { g.specialNumber = 3; }
  // The ball as a pass after its set-up left it: drawn at (x, y), moving by factor x velocity.
  void placed(float x, float y, float speedFactor) {
    g.firstPass = 1;
    ballX = drawnX = x;
    ballY = drawnY = y;
    factor = speedFactor;
    p.pc.circle(x, y, 10, 12);
  }
  std::optional<Entry> pass() { return jumpOf(mirrorBall); }
  int nonBlackNear(float cx, float cy) const {
    int n = 0;
    for (int y = std::max(0, int(cy) - 12); y <= int(cy) + 12; ++y)
      for (int x = std::max(0, int(cx) - 12); x <= int(cx) + 12; ++x)
        if (at(x, y) != 0) ++n;
    return n;
  }
};

TEST(MirrorBall, SpeedIsTheBubblesVelocityTimesTheSteeringMagnitudeLessTwoAndAHalf) {
  struct Case {
    const char* what;
    float steering;
    float expectX, expectY;  // after three passes at vx = 2, vy = 1 from (21, 126)
  };
  const Case cases[] = {
      {"magnitude 2.5 stands still", 2.5f, 21, 126},
      {"reversed 2.5 stands still too", -2.5f, 21, 126},
      {"1.5 moves against the bubble", 1.5f, 15, 123},
      {"reversed 1.5 the same", -1.5f, 15, 123},
      {"3.5 moves with it", -3.5f, 27, 129},
  };
  for (const Case& c : cases) {
    Ball s;
    s.g.steeringAcceleration = c.steering;
    s.g.vx = 2;
    s.g.vy = 1;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.pass(), std::nullopt) << c.what;
    EXPECT_EQ(s.ballX, c.expectX) << c.what;
    EXPECT_EQ(s.ballY, c.expectY) << c.what;
    EXPECT_EQ(s.drawnX, c.expectX) << c.what;
    EXPECT_EQ(s.drawnY, c.expectY) << c.what;
    // Drawn at its place, the set-up's place left empty if it moved; the bubble is not touched.
    EXPECT_TRUE(ballColour(s.at(int(c.expectX) + 10, int(c.expectY)))) << c.what;
    if (c.expectX != 21) {
      EXPECT_FALSE(ballColour(s.at(31, 126))) << c.what << ": the old drawing is erased";
    }
    EXPECT_EQ(s.g.vx, 2) << c.what;
    EXPECT_EQ(s.g.bubbleX, 320) << c.what;
    EXPECT_EQ(s.g.steeringAcceleration, c.steering) << c.what << ": only vanishing rights the steering";
  }
}

TEST(MirrorBall, ASubPixelMoveKeepsTheDrawing) {
  Ball s;
  s.placed(100, 100, 1);
  s.g.vx = 0.4f;
  ASSERT_EQ(s.pass(), std::nullopt);
  EXPECT_EQ(s.drawnX, 100);
  EXPECT_FLOAT_EQ(s.ballX, 100.4f);
  // Had it been redrawn, its colour would have been drawn again at random; the old circle stays.
  EXPECT_EQ(s.at(110, 100), 12);
}

// What the sum of the probes decides, at the ball's new place (x, y), arriving from 20 pixels
// to the left so that erasing its old drawing cannot touch what it meets.
TEST(MirrorBall, ProbesStrikeOnAnyColourAndVanishOnlyWhenTheSumIsNegative) {
  enum Outcome { Strike, Vanish, Drawn };
  struct Case {
    const char* what;
    float x, y;
    float paintX, paintY, colour;  // a pixel drawn first (colour -1: none)
    Outcome outcome;
  };
  const Case cases[] = {
      {"on the bubble's outline", 300, 240, 0, 0, -1, Strike},
      {"on the bubble's highlight", 303, 240, 0, 0, -1, Strike},
      {"on a wall", 100, 100, 110, 100, 7, Strike},
      {"a probe off screen, another on a wall", 8, 100, 18, 100, 7, Strike},
      {"a probe off screen, another on colour 1: the sum is 0", 8, 100, 18, 100, 1, Drawn},
      {"a probe off screen on free ground", 8, 100, 0, 0, -1, Vanish},
      {"free ground", 100, 100, 0, 0, -1, Drawn},
  };
  for (const Case& c : cases) {
    Ball s;
    s.g.steeringAcceleration = -1.5f;
    s.g.brakeStrength = -0.5f;
    if (c.colour >= 0) s.p.pc.pset(c.paintX, c.paintY, c.colour);
    s.placed(c.x - 20, c.y, 1);
    s.g.vx = 20;
    if (c.x - 20 < 0) {
      // Coming from off the screen would have vanished already: arrive from above instead.
      s.placed(c.x, c.y - 20, 1);
      s.g.vx = 0;
      s.g.vy = 20;
    }
    if (c.x == 303) {
      ASSERT_EQ(s.at(313, 240), 2) << "the highlight's left end, where the probe reads";
    }
    if (c.x == 300) {
      ASSERT_EQ(s.at(310, 240), 1) << "the outline's left end, where the probe reads";
    }
    const auto jump = s.pass();
    switch (c.outcome) {
      case Strike:
        EXPECT_EQ(jump, Entry::LevelStartRestart) << c.what << ": the bubble bursts";
        EXPECT_EQ(s.g.lives, 2) << c.what;
        EXPECT_EQ(s.g.specialNumber, 3) << c.what;
        EXPECT_EQ(s.at(int(c.x), int(c.y) - 10), 4) << c.what << ": the struck ball is drawn in colour 4";
        break;
      case Vanish:
        EXPECT_EQ(jump, std::nullopt) << c.what;
        EXPECT_EQ(s.g.specialNumber, 0) << c.what;
        break;
      case Drawn:
        EXPECT_EQ(jump, std::nullopt) << c.what;
        EXPECT_EQ(s.g.specialNumber, 3) << c.what;
        EXPECT_EQ(s.drawnX, c.x) << c.what;
        EXPECT_TRUE(ballColour(s.at(int(c.x), int(c.y) - 10))) << c.what;
        break;
    }
  }
}

TEST(MirrorBall, LightningRunsFromTheBallToTheBubble) {
  Ball s;
  s.placed(280, 240, 1);
  s.g.vx = 20;
  ASSERT_EQ(s.pass(), Entry::LevelStartRestart);
  // Between the struck ball and the bubble's centre, every column carries lightning.
  for (int x = 301; x <= 309; ++x) {
    bool lit = false;
    for (int y = 235; y <= 245; ++y) lit = lit || lightningColour(s.at(x, y));
    EXPECT_TRUE(lit) << "column " << x;
  }
  EXPECT_EQ(s.at(290, 240), 4) << "the struck ball, drawn over in colour 4";
}

TEST(MirrorBall, VanishingOffScreenEndsTheBehaviourAndRightsSteeringAndBrake) {
  Ball s;
  testing::TestHost host(s.p.pc);
  s.g.steeringAcceleration = -1.5f;
  s.g.brakeStrength = -0.5f;
  s.placed(11, 126, 1);
  s.g.vx = -2;  // the left probe reaches x = -1
  ASSERT_EQ(s.pass(), std::nullopt);
  EXPECT_EQ(s.g.specialNumber, 0);
  EXPECT_EQ(s.g.steeringAcceleration, 1.5f);
  EXPECT_EQ(s.g.brakeStrength, 0.5f);
  EXPECT_EQ(s.ballX, 11) << "put back where it was drawn";
  EXPECT_EQ(s.ballY, 126);
  EXPECT_EQ(s.nonBlackNear(11, 126), 0) << "sparkle and ball are gone";
  const float hz[] = {750, 1000, 1250, 1500, 1750, 2000};
  const float ticks[] = {0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f};
  ASSERT_EQ(host.tones.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(host.tones[i].frequency, hz[i]);
    EXPECT_FLOAT_EQ(host.tones[i].ticks, ticks[i]);
  }
  EXPECT_EQ(s.g.vx, -2) << "the bubble flies on";
}

std::vector<uint8_t> fixtureRecording() {
  std::ifstream in(std::filesystem::path(KLIV_SPECIALS_ROOT) / "DAT" / "LEV_003.LOG", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture level starts with reversed steering; its recording steers the ball off the screen.
// A burst after that reloads the level, and the ball is back from its set-up.
TEST(MirrorBall, AfterVanishingABurstAndReloadStartsTheBallOverFromItsSetUp) {
  const std::vector<uint8_t> recording = fixtureRecording();
  ASSERT_FALSE(recording.empty());
  auto p = std::make_unique<Program>();
  tools::prepareProgram(*p, KLIV_SPECIALS_ROOT);
  tools::startAttempt(*p, 3);
  GameState& g = p->state;
  ASSERT_EQ(g.steeringAcceleration, -1.5f);
  // Played as a game, not a replay, so that a burst reloads the level.
  g.savedInputMode = 0;
  auto& slot = p->pc.files.at(2);
  std::size_t used = 0;
  while (g.specialNumber == 3 && used < recording.size()) {
    slot.data.push_back(recording[used++]);
    ASSERT_EQ(tools::stepPass(*p), std::nullopt) << "pass " << used;
  }
  ASSERT_EQ(g.specialNumber, 0) << "the ball has left";
  const float leftAt = g.positionTable[0];
  EXPECT_EQ(g.steeringAcceleration, 1.5f);
  EXPECT_EQ(g.brakeStrength, 1.0f);

  slot.data.push_back(57 + 5);  // Space bursts the bubble
  ASSERT_EQ(tools::stepPass(*p), AttemptOutcome::Burst);
  ASSERT_EQ(testing::jumpOf(*p, levelStartRestart), Entry::GameLoop);
  EXPECT_EQ(g.specialNumber, 3);
  EXPECT_EQ(g.firstPass, 0);
  EXPECT_EQ(g.steeringAcceleration, -1.5f) << "the header is read again";
  EXPECT_EQ(g.positionTable[0], leftAt) << "the tables keep the last attempt's ball until the set-up";

  OpenFile release;
  release.data = {200 + 5};  // no key
  p->pc.files.slots[2] = release;
  ASSERT_EQ(tools::stepPass(*p), std::nullopt);
  EXPECT_EQ(g.firstPass, 1);
  EXPECT_EQ(g.positionTable[2], -1) << "speed factor from the reloaded steering";
  EXPECT_EQ(g.positionTable[0], 21);
  EXPECT_EQ(g.directionTable[0], 126);
  EXPECT_EQ(g.directionTable[1], 126) << "drawn at its start";
  const int c = p->pc.point(31, 126);
  EXPECT_TRUE(ballColour(c)) << c;
}

}  // namespace
}  // namespace kliv
