// Behaviour 5: the barriers' flicker, the gates opened by the first rebound, the ship called from
// the corner spot only once they are open, what the ship leaves behind, and the behaviour starting
// over after a burst. Most cases call the behaviour on a drawn bubble with the ship picture of
// the fixture data; the last flies the fixture level's recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "levels/level_start.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"
#include "tools/picture_files.h"
#include "tools/play/replay_run.h"

namespace kliv {
namespace {

constexpr float kWall = 7;
constexpr int kBarrierX[6] = {305, 325, 345, 365, 385, 405};

struct Scene : testing::PlayScene {
  // The set-up done, gates shut, no ship; the bubble away from the corner spot.
  Scene() {
    p.pc.files.root = KLIV_SPECIALS_ROOT;
    g.specialNumber = 5;
    g.firstPass = 1;
    g.positionTable = {};
    g.directionTable = {};
  }
  float& gatesOpen() { return g.directionTable[0]; }
  float& shipCalled() { return g.positionTable[0]; }
  // The parts of the level drawing the behaviour works on: gates, barriers, a frame.
  void levelDrawing() {
    box(0, 1, 639, 6, kWall);
    box(0, 401, 639, 409, kWall);
    box(100, 30, 110, 90, kWall);
    box(100, 0, 110, 29, kWall);
    box(275, 391, 295, 400, kWall);
    box(266, 179, 300, 193, 5);
    for (int i = 0; i < 6; ++i) p.pc.line(kBarrierX[i], 0, kBarrierX[i], 389, i % 2 ? 4 : 14);
  }
  // Every pixel of the box has colour c.
  bool all(int x1, int y1, int x2, int y2, int c) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (at(x, y) != c) return false;
    return true;
  }
  std::optional<Entry> behaviour() { return jumpOf(barriersAndShip); }
};

TEST(BarriersShip, SetUpShutsTheGatesAgainAndCallsNoShip) {
  Scene s;
  s.g.firstPass = 0;
  s.gatesOpen() = 1;   // as an earlier attempt at the level left them
  s.shipCalled() = 1;
  s.moveBubble(26, 56);     // on the corner spot
  EXPECT_EQ(s.behaviour(), std::nullopt) << "with the gates shut again the corner spot calls nothing";
  EXPECT_EQ(s.g.firstPass, 1);
  EXPECT_EQ(s.gatesOpen(), 0);
  EXPECT_EQ(s.shipCalled(), 0);
  EXPECT_EQ(s.at(25, 39), 0) << "no bars";
  int drawn = 0;
  for (int x : kBarrierX) drawn += s.at(x, 200) == 14;
  EXPECT_EQ(drawn, 1) << "the same pass flickers one barrier";
}

// The ship comes to the corner spot (|x - 26| < 10, y < 65) and only once the gates are open and
// it has not come yet. It shuts the bubble in, and the pass ends in the game loop's restart.
TEST(BarriersShip, TheShipComesToTheCornerSpotOnlyOnceTheGatesAreOpen) {
  struct Case {
    float x, y, gatesOpen, shipCalled;
    bool comes;
    const char* what;
  };
  const Case cases[] = {
      {26, 56, 0, 0, false, "before any rebound"},
      {26, 56, 1, 0, true, "gates open"},
      {16.5f, 56, 1, 0, true, "left edge of the spot"},
      {16, 56, 1, 0, false, "10 to the left is outside"},
      {35.9f, 56, 1, 0, true, "right edge of the spot"},
      {36, 56, 1, 0, false, "10 to the right is outside"},
      {26, 64.9f, 1, 0, true, "just above y = 65"},
      {26, 65, 1, 0, false, "y = 65 is outside"},
      {26, 56, 1, 1, false, "the ship has come already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.moveBubble(c.x, c.y);
    s.gatesOpen() = c.gatesOpen;
    s.shipCalled() = c.shipCalled;
    s.g.vx = 1;
    s.g.vy = -1;
    const std::optional<Entry> jump = s.behaviour();
    if (c.comes) {
      EXPECT_EQ(jump, Entry::GameLoop);
      EXPECT_EQ(s.shipCalled(), 1);
      EXPECT_EQ(s.g.specialNumber, 0) << "the behaviour has ended";
      EXPECT_EQ(s.g.vx, 0);
      EXPECT_EQ(s.g.vy, 0);
      EXPECT_TRUE(s.all(10, 38, 40, 40, 12));
      EXPECT_TRUE(s.all(10, 73, 40, 75, 12));
    } else {
      EXPECT_EQ(jump, std::nullopt);
      EXPECT_EQ(s.shipCalled(), c.shipCalled);
      EXPECT_EQ(s.g.specialNumber, 5);
      EXPECT_EQ(s.g.vx, 1);
      EXPECT_EQ(s.at(25, 39), 0) << "no bars";
    }
  }
}

// Either rebound flag opens both gates the first time, wherever the bubble is; the bubble stops
// and the indicator shows it. Without a rebound, or with the gates open already, nothing happens.
TEST(BarriersShip, TheFirstReboundAnywhereOpensBothGates) {
  struct Case {
    float x, y, verticalFlag, horizontalFlag, gatesOpen;
    bool opens;
  };
  const Case cases[] = {
      {320, 240, 1, 0, 0, true},  {520, 100, 0, 1, 0, true},  {60, 300, 1, 1, 0, true},
      {320, 240, 0, 0, 0, false}, {320, 240, 1, 0, 1, false}, {520, 100, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y << " flags " << c.verticalFlag << c.horizontalFlag
                                    << " open " << c.gatesOpen);
    Scene s;
    s.levelDrawing();
    s.moveBubble(c.x, c.y);
    s.gatesOpen() = c.gatesOpen;
    s.g.verticalFlag = c.verticalFlag;
    s.g.horizontalFlag = c.horizontalFlag;
    s.g.vx = 2;
    s.g.vy = -1;
    s.g.dirX = 1;
    s.g.dirY = -0.5f;
    s.p.pc.line(20, 430, 30, 425, 14);
    ASSERT_EQ(s.behaviour(), std::nullopt);
    if (c.opens) {
      EXPECT_EQ(s.gatesOpen(), 1);
      EXPECT_EQ(s.g.vx, 0);
      EXPECT_EQ(s.g.vy, 0);
      EXPECT_TRUE(s.all(275, 391, 295, 409, 0)) << "the lower gate and the floor under it are gone";
      EXPECT_TRUE(s.all(100, 0, 110, 29, 0)) << "the upper gate is gone";
      EXPECT_EQ(s.at(30, 425), 0) << "the old indicator is erased";
      EXPECT_EQ(s.at(20, 430), 14) << "the indicator of a bubble at rest is its point";
    } else {
      EXPECT_EQ(s.gatesOpen(), c.gatesOpen);
      EXPECT_EQ(s.g.vx, 2);
      EXPECT_TRUE(s.all(275, 391, 295, 400, kWall));
      EXPECT_TRUE(s.all(100, 0, 110, 29, kWall));
      EXPECT_EQ(s.at(30, 425), 14);
    }
    // Around the gates the drawing stays.
    EXPECT_TRUE(s.all(274, 401, 274, 409, kWall));
    EXPECT_TRUE(s.all(296, 401, 296, 409, kWall));
    EXPECT_TRUE(s.all(100, 30, 110, 30, kWall));
    EXPECT_TRUE(s.all(111, 1, 120, 6, kWall));
  }
}

// Each pass redraws one barrier, whole, in the other of its two colours; after the ship has come
// nothing is redrawn any more.
TEST(BarriersShip, BarriersFlickerUntilTheShipHasCome) {
  Scene s;
  s.gatesOpen() = 1;
  for (int x : kBarrierX) s.p.pc.line(x, 0, x, 389, 14);
  int flips[6] = {};
  for (int pass = 0; pass < 300; ++pass) {
    int before[6];
    for (int i = 0; i < 6; ++i) before[i] = s.at(kBarrierX[i], 0);
    ASSERT_EQ(s.behaviour(), std::nullopt);
    int changed = 0;
    for (int i = 0; i < 6; ++i) {
      const int now = s.at(kBarrierX[i], 0);
      ASSERT_TRUE(s.all(kBarrierX[i], 0, kBarrierX[i], 389, now)) << "barrier " << i << " pass " << pass;
      ASSERT_EQ(s.at(kBarrierX[i], 390), 0);
      ASSERT_EQ(s.at(kBarrierX[i] + 1, 200), 0);
      if (now != before[i]) {
        ++changed;
        ++flips[i];
        EXPECT_EQ(now, before[i] == 14 ? 4 : 14) << "barrier " << i;
      }
    }
    ASSERT_EQ(changed, 1) << "pass " << pass;
  }
  for (int i = 0; i < 6; ++i) EXPECT_GT(flips[i], 20) << "barrier " << i;

  s.shipCalled() = 1;
  const std::vector<uint8_t> screen = s.p.pc.video.pages[0];
  for (int pass = 0; pass < 100; ++pass) ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.p.pc.video.pages[0], screen);
}

// What the ship leaves: the bars, no barriers, no generator, nothing of the ship or its trail in
// the top band; the floor and walls elsewhere are untouched. Later passes keep it that way.
TEST(BarriersShip, AfterTheShipTheBarsStayAndTheBarriersAreGone) {
  Scene s;
  s.levelDrawing();
  s.moveBubble(26, 56);
  s.gatesOpen() = 1;
  ASSERT_EQ(s.behaviour(), Entry::GameLoop);
  EXPECT_TRUE(s.all(295, 0, 415, 409, 0)) << "barriers, their feet and the floor under them wiped";
  EXPECT_TRUE(s.all(0, 0, 596, 27, 0)) << "the ship has left without a trace";
  EXPECT_TRUE(s.all(597, 1, 639, 6, kWall)) << "beyond its last stop the top wall stays";
  EXPECT_TRUE(s.all(266, 179, 300, 193, 0)) << "the generator is beamed away";
  EXPECT_TRUE(s.all(0, 401, 294, 409, kWall)) << "the floor on the left stays";
  EXPECT_TRUE(s.all(416, 401, 639, 409, kWall)) << "the floor on the right stays";
  EXPECT_TRUE(s.all(100, 30, 110, 90, kWall));

  // The loop goes on with the behaviour ended: idle passes of a bubble at rest.
  s.g.inputMode = 0;
  for (int pass = 0; pass < 50; ++pass) ASSERT_EQ(s.jumpOf(gameLoopPass), std::nullopt);
  EXPECT_TRUE(s.all(10, 38, 40, 40, 12)) << "upper bar";
  EXPECT_TRUE(s.all(10, 73, 40, 75, 12)) << "lower bar";
  for (int x : kBarrierX) EXPECT_TRUE(s.all(x, 0, x, 389, 0)) << "barrier at " << x;
}

// The picture must suit the sequence: it stops at x = 150 with the beam origin (238, 20) on it,
// and the sequence wipes 97 x 28 pixels behind it.
TEST(BarriersShip, TheShipPictureCoversTheBeamOriginAndNoMoreThanIsWiped) {
  const tools::IndexedImage ship =
      tools::readPicturePng(std::filesystem::path(KLIV_SOURCE_DIR) / "content" / "pictures" / "NCC1701.png");
  EXPECT_LE(ship.width, 97);
  EXPECT_LE(ship.height, 28);
  EXPECT_GT(150 + ship.width, 238);
  EXPECT_GT(ship.height, 20);
  EXPECT_NE(ship.pixels[static_cast<std::size_t>(20 * ship.width + 88)], 0) << "the beams start from the ship";
}

// One pass of a running attempt; the entry it jumped to, if it left.
std::optional<Entry> step(Program& p, uint8_t byte) {
  p.pc.files.at(2).data.push_back(byte);
  try {
    gameLoopPass(p);
  } catch (const JumpTo& j) {
    return j.entry;
  }
  return std::nullopt;
}

// The fixture level flown to the ship, then a burst: the reloaded level brings back barriers and
// gates, and the behaviour runs its set-up again, so the new attempt's first rebound opens the
// gates once more.
TEST(BarriersShip, ABurstAfterTheShipStartsTheBehaviourOverFromItsSetUp) {
  std::ifstream in(std::filesystem::path(KLIV_SPECIALS_ROOT) / "DAT" / "LEV_005.LOG", std::ios::binary);
  const std::vector<uint8_t> recording{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(recording.empty());
  auto p = std::make_unique<Program>();
  tools::prepareProgram(*p, KLIV_SPECIALS_ROOT);
  tools::startAttempt(*p, 5);
  GameState& g = p->state;
  g.savedInputMode = 0;  // played as a game, not a replay, so that a burst reloads the level
  std::size_t used = 0;
  std::optional<Entry> jump;
  while (!jump && used < recording.size()) jump = step(*p, recording[used++]);
  ASSERT_EQ(jump, Entry::GameLoop) << "the ship sequence ends its pass";
  ASSERT_EQ(g.specialNumber, 0);
  ASSERT_EQ(g.positionTable[0], 1);
  ASSERT_EQ(g.directionTable[0], 1);
  p->pc.startPassClock();
  ASSERT_EQ(step(*p, 57 + 5), Entry::LevelStartRestart) << "Space bursts the bubble";

  ASSERT_EQ(testing::jumpOf(*p, levelStartRestart), Entry::GameLoop);
  EXPECT_EQ(g.specialNumber, 5);
  EXPECT_EQ(g.firstPass, 0);
  EXPECT_EQ(g.positionTable[0], 1) << "the restart keeps the tables until the set-up";
  EXPECT_EQ(g.directionTable[0], 1);
  EXPECT_EQ(p->pc.point(285, 395), kWall) << "the level drew the lower gate again";
  EXPECT_EQ(p->pc.point(105, 10), kWall) << "and the upper one";

  OpenFile release;
  release.data = {};
  p->pc.files.slots[2] = release;
  p->pc.startPassClock();
  ASSERT_EQ(step(*p, 200 + 5), std::nullopt);
  EXPECT_EQ(g.firstPass, 1);
  EXPECT_EQ(g.positionTable[0], 0) << "no ship in the new attempt";
  EXPECT_EQ(g.horizontalFlag, 1) << "the start drifts into the wall";
  EXPECT_EQ(g.directionTable[0], 1) << "so the gates opened again";
  EXPECT_EQ(p->pc.point(285, 395), 0);
  EXPECT_EQ(p->pc.point(105, 10), 0);
}

}  // namespace
}  // namespace kliv
