// Behaviour 1: plates flipped by vertical rebounds, the size zone, the gap columns and the scan
// of a resting bubble. Most cases call the behaviour on a drawn bubble with its set-up done; the
// landings fly real game-loop passes onto a plate.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "play/game_loop.h"
#include "specials/behaviours.h"
#include "tests/play_scene.h"
#include "tools/play/replay_run.h"

namespace kliv {
namespace {

constexpr float kWall = 7;

struct Scene : testing::PlayScene {
  // The set-up already done, every plate released, the gaps far from the rows a test looks at.
  explicit Scene(float x = 320, float y = 240) {
    g.specialNumber = 1;
    g.firstPass = 1;
    g.timeLeft = 0;
    g.flagTable = {};
    g.positionTable = {50, 150, 50, 0, 0, 0};
    g.directionTable = {-1, -1, -1, 0, 0, 0};
    moveBubble(x, y);
  }
  std::optional<Entry> behaviour() { return jumpOf(switchPlates); }
  std::optional<Entry> pass() { return jumpOf(gameLoopPass); }
};

TEST(SwitchPlates, SetUpReleasesThePlatesAndPlacesTheGaps) {
  Scene s;
  s.g.firstPass = 0;
  s.g.flagTable = {1, 1, 1, 1, 1, 1, 1, 5, 6, 7, 1};
  s.g.positionTable = {1, 2, 3, 4, 5, 6};
  s.g.directionTable = {1, 1, 1, 1, 1, 1};
  s.box(560, 300, 600, 360, 5);  // the columns' lower part, where pressed gaps would draw
  const std::vector<uint8_t> before = s.p.pc.video.pages[0];
  ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.g.firstPass, 1);
  EXPECT_EQ(s.g.bubbleY, 239) << "lifted by a pixel";
  for (int k = 0; k < 7; ++k) EXPECT_EQ(s.g.flagTable[k], 0) << "plate " << k;
  EXPECT_EQ(s.g.flagTable[7], 5) << "beyond the plates nothing is touched";
  EXPECT_EQ(s.g.flagTable[10], 0);
  const float positions[] = {340, 110, 200}, directions[] = {-1, -1, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.g.positionTable[i], positions[i]) << "gap " << i + 1;
    EXPECT_EQ(s.g.directionTable[i], directions[i]) << "gap " << i + 1;
  }
  EXPECT_EQ(s.p.pc.video.pages[0], before) << "released plates run no gap in the set-up pass";
}

// Two landings on plate 2 in real passes under gravity: the first presses it, the second (on
// the lowered plate) releases it and throws the bubble up from y = 338.
TEST(SwitchPlates, TwoLandingsPressAndReleaseAPlate) {
  Scene s(275, 300);
  s.g.verticalForce = 2;
  s.g.reboundFactor = 0.5f;
  s.box(250, 350, 300, 360, kWall);
  std::vector<int> states;
  for (int i = 0; i < 400 && states.size() < 2; ++i) {
    const int16_t before = s.g.flagTable[2];
    ASSERT_EQ(s.pass(), std::nullopt) << "pass " << i;
    if (s.g.flagTable[2] == before) continue;
    states.push_back(s.g.flagTable[2]);
    ASSERT_EQ(s.g.verticalFlag, 1) << "only a rebound flips a plate";
    if (states.size() == 1) {
      EXPECT_EQ(s.at(255, 355), 0) << "the plate left its released place";
      EXPECT_EQ(s.at(255, 365), kWall) << "pressed, it lies 10 lower";
      EXPECT_EQ(s.at(275, 380), 10) << "indicator shows pressed";
      EXPECT_LT(s.g.vy, 0) << "an ordinary rebound";
    } else {
      EXPECT_EQ(s.g.bubbleY, 338);
      EXPECT_EQ(s.g.lastDrawnY, 338);
      EXPECT_EQ(s.g.vy, -2);
      EXPECT_EQ(s.at(255, 355), kWall) << "back up";
      EXPECT_EQ(s.at(255, 368), 0);
      EXPECT_EQ(s.at(275, 380), 3) << "indicator shows released";
      bool outlineAbove = false;
      for (int y = 326; y <= 331; ++y) outlineAbove = outlineAbove || s.at(275, y) == 1;
      EXPECT_TRUE(outlineAbove) << "the bubble is drawn at its new height";
    }
  }
  EXPECT_EQ(states, (std::vector<int>{1, 0}));
}

TEST(SwitchPlates, AReboundAboveThePlateTopOfItsColumnFlipsIt) {
  struct Case {
    const char* what;
    float x, y;
    int16_t before;
    float verticalFlag;
    int column;  // -1: nothing flips
  };
  const Case cases[] = {
      {"a floor landing", 275, 339, 0, 1, 2},
      {"a ceiling far above", 275, 30, 0, 1, 2},
      {"the column reaches 25 pixels past the plate", 124, 200, 0, 1, 0},
      {"next column from x = 125", 125, 200, 0, 1, 1},
      {"left of x = 25 still column 0", 24, 200, 0, 1, 0},
      {"level with a released plate's top", 275, 350, 0, 1, 2},
      {"below a released plate's top", 275, 351, 0, 1, -1},
      {"level with a pressed plate's top", 275, 360, 1, 1, 2},
      {"below a pressed plate's top", 275, 361, 1, 1, -1},
      {"below 350 but above a pressed plate's top", 275, 355, 1, 1, 2},
      {"no rebound in this pass", 275, 339, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Scene s(c.x, c.y);
    const int k = c.column >= 0 ? c.column : 2;
    s.g.flagTable[static_cast<std::size_t>(k)] = c.before;
    s.g.verticalFlag = c.verticalFlag;
    ASSERT_EQ(s.behaviour(), std::nullopt) << c.what;
    std::array<int16_t, 11> expected{};
    expected[static_cast<std::size_t>(k)] = c.before;
    if (c.column >= 0) expected[static_cast<std::size_t>(k)] = static_cast<int16_t>(1 - c.before);
    EXPECT_EQ(s.g.flagTable, expected) << c.what;
  }
}

TEST(SwitchPlates, SizeZoneBranchesMeetAtItsEnd) {
  struct Case {
    float x;
    int16_t plate0, plate3;
    float size;
  };
  const Case cases[] = {
      {450, 0, 0, 1.25f},  // not beyond 450: unchanged (the scene's start value)
      {470, 0, 0, 1.2f},  {500, 0, 1, 1.5f},   {549.99f, 0, 0, 1.9999f}, {550, 0, 0, 2},
      {480, 1, 0, 1},      {525, 1, 0, 1.5f},   {549.99f, 1, 0, 1.9998f}, {550, 1, 0, 2},
      {500, 1, 1, 0.85f},  {549.99f, 1, 1, 0.70003f}, {550, 1, 1, 0.7f},  {620, 1, 1, 0.7f},
  };
  for (const Case& c : cases) {
    Scene s(c.x, 200);
    s.g.sizeFactor = 1.25f;
    s.g.flagTable[0] = c.plate0;
    s.g.flagTable[3] = c.plate3;
    s.g.positionTable[2] = 10;  // gap 3 runs with plate 3: keep it up at the top
    ASSERT_EQ(s.behaviour(), std::nullopt);
    EXPECT_NEAR(s.g.sizeFactor, c.size, 2e-5) << "x " << c.x << " plates " << c.plate0 << c.plate3;
    if (c.x == 550) {
      EXPECT_EQ(s.g.sizeFactor, c.size) << "exactly the constant beyond the zone";
    }
  }
  // A pass with a vertical rebound leaves the size alone, even deep in the zone.
  Scene s(500, 380);
  s.g.verticalFlag = 1;
  ASSERT_EQ(s.behaviour(), std::nullopt);
  EXPECT_EQ(s.g.sizeFactor, 1);
}

// Gap 1 runs from 10 to 340 by 4, gap 3 from 10 to 280 by 2.5: each goes one step past its range
// and only then turns.
TEST(SwitchPlates, GapsTurnOneStepBeyondTheirRange) {
  struct Case {
    int gap;
    float start, direction;
    std::vector<float> positions, directions;
  };
  const Case cases[] = {
      {0, 14, -1, {10, 6, 10, 14}, {-1, 1, 1, 1}},
      {0, 336, 1, {340, 344, 340}, {1, -1, -1}},
      {1, 108, -1, {105, 102, 105}, {-1, 1, 1}},
      {2, 277.5f, 1, {280, 282.5f, 280}, {1, -1, -1}},
  };
  for (const Case& c : cases) {
    Scene s(100, 200);
    const auto i = static_cast<std::size_t>(c.gap);
    s.g.flagTable[i + 1] = 1;
    s.g.positionTable[i] = c.start;
    s.g.directionTable[i] = c.direction;
    for (std::size_t n = 0; n < c.positions.size(); ++n) {
      ASSERT_EQ(s.behaviour(), std::nullopt);
      EXPECT_EQ(s.g.positionTable[i], c.positions[n]) << "gap " << c.gap + 1 << " step " << n;
      EXPECT_EQ(s.g.directionTable[i], c.directions[n]) << "gap " << c.gap + 1 << " step " << n;
    }
  }
}

// Moving up, the gap's top strip opens and a strip below it is painted 3; moving down the
// bottom strip opens and the strip above is painted 5. Only a pressed plate's gap moves.
TEST(SwitchPlates, GapStripsOpenAheadAndColourBehind) {
  struct Case {
    float direction;
    int16_t plate;
    int open, painted, paintColour;  // rows just inside the strips
  };
  const Case cases[] = {{-1, 1, 196, 230, 3}, {1, 1, 230, 196, 5}, {-1, 0, -1, -1, -1}};
  for (const Case& c : cases) {
    Scene s(100, 200);
    s.box(560, 150, 570, 280, 9);
    s.g.flagTable[1] = c.plate;
    s.g.positionTable[0] = 200;
    s.g.directionTable[0] = c.direction;
    ASSERT_EQ(s.behaviour(), std::nullopt);
    if (c.plate == 0) {
      EXPECT_EQ(s.g.positionTable[0], 200);
      for (int y = 150; y <= 280; ++y) ASSERT_EQ(s.at(565, y), 9) << y;
      continue;
    }
    for (int y = c.open; y < c.open + 4; ++y) EXPECT_EQ(s.at(565, y), 0) << "direction " << c.direction << " row " << y;
    for (int y = c.painted; y < c.painted + 4; ++y)
      for (int x : {560, 570}) EXPECT_EQ(s.at(x, y), c.paintColour) << "direction " << c.direction << " row " << y;
    EXPECT_EQ(s.at(565, c.open - 1), 9);
    EXPECT_EQ(s.at(565, c.painted + 4), 9);
    EXPECT_EQ(s.at(571, c.painted), 0) << "the strip is the column's width";
    EXPECT_EQ(s.g.positionTable[0], 200 + 4 * c.direction);
  }
}

// The behaviour scans when time left shows a rest, or when a running gap's column has come up to
// the bubble's right edge (its reach line); it spends time left on it.
TEST(SwitchPlates, ScansARestingBubbleOrOneAtARunningColumn) {
  struct Case {
    const char* what;
    float x, timeLeft;
    int runningGap;  // 0: none
    bool scans;
  };
  const Case cases[] = {
      {"moving, no gap running", 540, 0, 0, false},
      {"rested since the last scan", 540, 0.09f, 0, true},
      {"gap 1 running, right edge at 559", 549, 0, 1, true},
      {"gap 1 running, right edge at 558", 548, 0, 1, false},
      {"gap 2 not running though past its line", 570, 0, 0, false},
      {"gap 2 running", 564, 0, 2, true},
      {"gap 3 running, right edge at 588", 578, 0, 3, false},
      {"gap 3 running, right edge at 589", 579, 0, 3, true},
  };
  for (const Case& c : cases) {
    Scene s(c.x, 300);
    s.wallRing(11, 30);
    s.g.timeLeft = c.timeLeft;
    if (c.runningGap) s.g.flagTable[static_cast<std::size_t>(c.runningGap)] = 1;
    ASSERT_EQ(s.behaviour(), std::nullopt) << c.what;
    EXPECT_EQ(s.g.contactColour, c.scans ? kWall : 0) << c.what;
    EXPECT_EQ(s.g.flagTable[10], c.runningGap ? (c.scans ? 1 : 0) : 0) << c.what;
    EXPECT_EQ(s.g.timeLeft, c.scans ? 0 : c.timeLeft) << c.what;
  }
}

TEST(SwitchPlates, ARestingBubbleIsSpentItsTimeEveryIdlePass) {
  // A timed attempt at rest: every idle pass gives back 0.09, which the scan takes away again, so
  // the clock runs out at the next pass.
  Scene s(300, 200);
  s.g.timeFlag = 1;
  s.g.timeLeft = 50;
  s.g.drawnVx = s.g.drawnVy = 0;
  const std::optional<Entry> first = s.pass();
  ASSERT_EQ(first, std::nullopt);
  EXPECT_EQ(s.g.timeLeft, 0);
  EXPECT_EQ(s.pass(), Entry::LevelStartRestart);
  EXPECT_EQ(s.seen.last, AttemptOutcome::Burst);
}

// The fixture level flown part way with plates 0, 1 and 3 pressed, then entered anew: the level
// draws its plates released, and the set-up releases the switches to match, with the gaps back
// at their starting places.
TEST(SwitchPlates, ALevelEnteredAnewStartsWithItsPlatesReleased) {
  std::ifstream in(std::string(KLIV_SPECIALS_ROOT) + "/DAT/LEV_001.LOG", std::ios::binary);
  const std::vector<uint8_t> recording((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(recording.size(), 800u);
  auto p = std::make_unique<Program>();
  tools::prepareProgram(*p, KLIV_SPECIALS_ROOT);
  tools::startAttempt(*p, 1);
  for (std::size_t i = 0; i < 800; ++i) {
    p->pc.files.at(2).data.push_back(recording[i]);
    ASSERT_EQ(tools::stepPass(*p), std::nullopt) << "pass " << i + 1;
  }
  const GameState& g = p->state;
  ASSERT_EQ((std::array<int16_t, 5>{g.flagTable[0], g.flagTable[1], g.flagTable[2], g.flagTable[3], g.flagTable[4]}),
            (std::array<int16_t, 5>{1, 1, 0, 1, 0}))
      << "the recording has pressed plates 0, 1 and 3 by now";
  ASSERT_NE(g.positionTable[0], 340) << "gap 1 has moved";

  tools::startAttempt(*p, 1);
  const auto at = [&](int x, int y) { return p->pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; };
  EXPECT_EQ(at(75, 355), kWall) << "the level draws plate 0 released";
  p->pc.files.at(2).data.push_back(200);
  ASSERT_EQ(tools::stepPass(*p), std::nullopt);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(g.flagTable[static_cast<std::size_t>(k)], 0) << "plate " << k;
  EXPECT_EQ(g.positionTable[0], 340);
  EXPECT_EQ(g.positionTable[1], 110);
  EXPECT_EQ(g.positionTable[2], 200);
  EXPECT_EQ(at(565, 345), 0) << "a released plate runs no gap: gap 1 stays open where the level drew it";
}

}  // namespace
}  // namespace kliv
