// The order of a game-loop pass where no recording shows it: the speed limit comes before the
// special behaviour, so what a behaviour adds to the velocity moves the bubble once, unlimited,
// in the next pass; and a size that a behaviour sets is scanned, drawn and limited in the next
// pass, all three at the new size, while the behaviour already sets the size after it.
#include <gtest/gtest.h>

#include <optional>

#include "frame/program/control.h"
#include "play/game_loop.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

constexpr float kFireAndUpdrafts = 10, kPulsingSize = 6;

struct Scene : testing::PlayScene {
  std::optional<Entry> pass() { return jumpOf(gameLoopPass); }
  // The bubble drawn at size `drawn`, with the size `next` that the previous pass's pulsing
  // behaviour left for this pass (its phase on the shrinking side when next < drawn).
  void pulsing(float drawn, float next) {
    g.specialNumber = kPulsingSize;
    g.firstPass = 1;
    eraseBubble(p);
    g.sizeFactor = drawn;
    bubbleDrawing(p);
    g.sizeFactor = next;
    g.positionTable[0] = next < drawn ? -next : next;
  }
};

// In the updraft column at x = 224 behaviour 10 adds -0.25 to vy every pass. A bubble of radius
// 10 rising at the limit of 20 a pass leaves the pass at 20.25, climbs 20.25 in the next one, and
// only then is held to 20 again before the next push.
TEST(PassOrder, ASpecialsPushIsLimitedOnlyAfterTheNextMove) {
  Scene s;
  s.g.specialNumber = kFireAndUpdrafts;
  s.moveBubble(224, 300);
  s.g.vy = -20;
  ASSERT_EQ(s.pass(), std::nullopt);
  EXPECT_EQ(s.g.bubbleY, 280);
  EXPECT_EQ(s.g.vy, -20 - 0.25f) << "the push of this pass is above the limit until the next pass";
  ASSERT_EQ(s.pass(), std::nullopt);
  EXPECT_EQ(s.g.bubbleY, 280 - (20 + 0.25f)) << "the next pass moves by the unlimited velocity";
  EXPECT_EQ(s.g.vy, -20 - 0.25f) << "held to 20, then pushed again";
  EXPECT_EQ(s.g.bubbleX, 224);
}

// A wall 16 pixels from the centre of a resting bubble: the scan of size 1.5 (radius 15) reaches
// it, that of 1.4 does not. The pass scans and draws at the size the previous pass set and the
// behaviour moves the size on by 0.1 for the next pass; a growth into the wall is refused (the
// scan goes back to the drawn size, which touches nothing).
TEST(PassOrder, APulsingSizeIsScannedAndDrawnInThePassAfterItWasSet) {
  struct Case {
    const char* what;
    float drawn, next;
    float contact, drawnAfter, sizeAfter;
  };
  const Case cases[] = {
      {"shrinking away from the wall", 1.5f, 1.4f, 0, 1.4f, 1.3f},
      {"growing into the wall is refused", 1.4f, 1.5f, 0, 1.4f, 1.5f},
  };
  for (const Case& c : cases) {
    Scene s;
    s.pulsing(c.drawn, c.next);
    s.wallRing(16, 40);
    ASSERT_EQ(s.pass(), std::nullopt) << c.what;
    EXPECT_EQ(s.g.contactColour, c.contact) << c.what;
    EXPECT_NEAR(s.g.drawnSizeFactor, c.drawnAfter, 1e-5) << c.what;
    EXPECT_NEAR(s.g.bubbleRadius, 10 * c.drawnAfter, 1e-4) << c.what;
    EXPECT_NEAR(s.g.sizeFactor, c.sizeAfter, 1e-5) << c.what << ": the size for the next pass";
  }
}

// The speed limit of the pass that draws the shrunken bubble is twice its new radius: 29 a pass
// is within the limit of the radius 15 drawn before and above that of the radius 14 drawn now.
TEST(PassOrder, TheSpeedLimitIsThatOfTheSizeDrawnInThePass) {
  Scene s;
  s.pulsing(1.5f, 1.4f);
  s.g.vx = 29;
  s.g.vy = -29;
  ASSERT_EQ(s.pass(), std::nullopt);
  EXPECT_EQ(s.g.bubbleX, 320 + 29);
  EXPECT_NEAR(s.g.bubbleRadius, 14, 1e-4);
  EXPECT_NEAR(s.g.vx, 28, 1e-4);
  EXPECT_NEAR(s.g.vy, -28, 1e-4);
  EXPECT_NEAR(s.g.sizeFactor, 1.3f, 1e-5) << "not yet the limit of the size set for the next pass";
}

}  // namespace
}  // namespace kliv
