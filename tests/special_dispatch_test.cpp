// The special dispatch with real behaviours behind it: the number is rounded (halves to even),
// 7 and 8 are one behaviour, 0 and 11..255 run nothing, 256 and more stop the program.
#include <gtest/gtest.h>

#include <optional>

#include "frame/pc/transfer.h"
#include "play/game_loop.h"
#include "specials/special_dispatch.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

struct Scene : testing::PlayScene {
  explicit Scene(float number) {
    g.specialNumber = number;
    g.bubbleX = 40;  // left of every column of behaviours 7 and 8
    g.bubbleY = 200;
    g.vx = 0.2f;
  }
};

// What a behaviour can change: its tables, the first-pass flag, the bubble, the screen and the
// palette.
void expectSameGame(const Program& a, const Program& b, const char* what) {
  EXPECT_EQ(a.state.positionTable, b.state.positionTable) << what;
  EXPECT_EQ(a.state.directionTable, b.state.directionTable) << what;
  EXPECT_EQ(a.state.flagTable, b.state.flagTable) << what;
  EXPECT_EQ(a.state.firstPass, b.state.firstPass) << what;
  EXPECT_EQ(a.state.savedTimeLeft, b.state.savedTimeLeft) << what;
  EXPECT_EQ(a.state.sizeFactor, b.state.sizeFactor) << what;
  EXPECT_EQ(a.state.vy, b.state.vy) << what;
  EXPECT_EQ(a.pc.video.pages, b.pc.video.pages) << what;
  EXPECT_EQ(a.pc.video.dac, b.pc.video.dac) << what;
}

TEST(SpecialDispatch, NumbersAreRoundedHalfToEven) {
  struct Case {
    float number, runsAs;
  };
  const Case cases[] = {{10.5f, 10}, {9.5f, 10}, {6.4f, 6}, {8.5f, 8}, {6.5f, 6}};
  for (const Case& c : cases) {
    Scene rounded(c.number), exact(c.runsAs);
    specialBehaviour(rounded.p);
    specialBehaviour(exact.p);
    EXPECT_EQ(rounded.g.firstPass, 1) << c.number;
    expectSameGame(rounded.p, exact.p, "rounded like the whole number");
  }
}

TEST(SpecialDispatch, SevenAndEightAreOneBehaviour) {
  Scene seven(7), eight(8), none(0);
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(seven.jumpOf(gameLoopPass), std::nullopt) << i;
    ASSERT_EQ(eight.jumpOf(gameLoopPass), std::nullopt) << i;
    ASSERT_EQ(none.jumpOf(gameLoopPass), std::nullopt) << i;
  }
  expectSameGame(seven.p, eight.p, "7 and 8");
  EXPECT_EQ(seven.g.positionTable[0], 100 + 60 * 4.0f) << "the gaps moved";
  EXPECT_NE(seven.p.pc.video.pages, none.p.pc.video.pages) << "the columns' strips are drawn";
}

TEST(SpecialDispatch, ZeroAndElevenUpToTwoFiftyFiveRunNothing) {
  for (float n : {0.0f, 0.4f, 11.0f, 10.6f, 100.0f, 255.0f, 255.4f}) {
    Scene s(n);
    const Program before = s.p;
    ASSERT_NO_THROW(specialBehaviour(s.p)) << n;
    EXPECT_EQ(s.g.firstPass, 0) << n;
    expectSameGame(s.p, before, "nothing runs");
  }
}

TEST(SpecialDispatch, TwoFiftySixAndMoreStopTheProgram) {
  for (float n : {255.5f, 256.0f, 257.0f, 1e6f}) {
    Scene s(n);
    EXPECT_THROW(specialBehaviour(s.p), RuntimeFailure) << n;
    EXPECT_EQ(s.g.firstPass, 0) << n;
  }
}

}  // namespace
}  // namespace kliv
