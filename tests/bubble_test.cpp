// The bubble on the screen: its drawing and wobble, the redraw step of every pass and the pop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/program/program.h"
#include "play/bubble.h"
#include "tests/play_scene.h"
#include "tests/test_host.h"

namespace kliv {
namespace {

struct Scene : testing::PlayScene {
  Scene() : PlayScene(100, 100) { g.timeLeft = 50; }
  int pixel(int x, int y) const { return at(x, y); }
  // Pixels of colour 1 or 2 farther than `beyond` from (cx, cy).
  int bubblePixelsOutside(float cx, float cy, float beyond) const {
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        if ((pixel(x, y) == 1 || pixel(x, y) == 2) && std::hypot(x - cx, y - cy) > beyond) ++n;
    return n;
  }
  int pixelsOfColour(int colour) const {
    int n = 0;
    for (uint8_t c : p.pc.video.pages[0]) n += c == colour;
    return n;
  }
};

TEST(BubbleDrawing, OutlineInColourOneAndHighlightUpperLeftInColourTwo) {
  Scene s;
  EXPECT_EQ(s.pixel(110, 100), 1);
  EXPECT_EQ(s.pixel(90, 100), 1);
  EXPECT_EQ(s.pixel(100, 90), 1);
  EXPECT_EQ(s.pixel(100, 110), 1);
  EXPECT_EQ(s.bubblePixelsOutside(100, 100, 10.5f), 0);
  // The highlight: radius 2/3 of the outline, only in the upper left.
  int upperLeft = 0, elsewhere = 0;
  for (int y = 90; y <= 110; ++y)
    for (int x = 90; x <= 110; ++x)
      if (s.pixel(x, y) == 2) {
        EXPECT_NEAR(std::hypot(x - 100, y - 100), 6.67, 0.75);
        (x <= 100 && y <= 100 ? upperLeft : elsewhere) += 1;
      }
  EXPECT_GT(upperLeft, 3);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(s.g.bubbleRadius, 10);
  EXPECT_EQ(s.g.lastDrawnX, 100);
  EXPECT_EQ(s.g.lastDrawnY, 100);
}

TEST(BubbleDrawing, WobblesBetweenNineTenthsAndRoundIn101Drawings) {
  Scene s;
  s.g.wobblePhase = -0.1f;
  float lowest = 2, highest = 0;
  for (int i = 0; i < 101; ++i) {
    bubbleDrawing(s.p);
    lowest = std::min(lowest, s.g.aspect);
    highest = std::max(highest, s.g.aspect);
  }
  EXPECT_FLOAT_EQ(lowest, 0.9f);
  EXPECT_FLOAT_EQ(highest, 1.0f);
  EXPECT_EQ(s.g.wobblePhase, -0.1f);  // one full cycle back at its start
}

TEST(BubbleDrawing, OnePassOfBrakingGivesANearlyRoundDrawingThenARoundOne) {
  Scene s;
  s.g.wobblePhase = -0.002f;  // what braking sets
  bubbleDrawing(s.p);
  EXPECT_FLOAT_EQ(s.g.aspect, 0.998f);
  bubbleDrawing(s.p);
  EXPECT_EQ(s.g.aspect, 1.0f);
}

TEST(RedrawStep, AnIdlePassRaisesTimeLeftAndDrawsNothing) {
  Scene s;
  const auto before = s.screen();
  const float phase = s.g.wobblePhase;
  s.g.verticalFlag = s.g.horizontalFlag = 1;
  s.g.contactColour = 7;
  redrawStep(s.p);
  EXPECT_EQ(s.g.timeLeft, 50.09f);
  EXPECT_EQ(s.screen(), before);
  EXPECT_EQ(s.g.wobblePhase, phase);
  // The scan results of the last pass are gone even though nothing was scanned.
  EXPECT_EQ(s.g.verticalFlag, 0);
  EXPECT_EQ(s.g.horizontalFlag, 0);
  EXPECT_EQ(s.g.contactColour, 0);
}

TEST(RedrawStep, RedrawsWhenAnythingChanged) {
  struct Case {
    const char* name;
    float vx, drawnVx, dx, sizeFactor;
    int drawnPasses;  // of four passes
  };
  const Case cases[] = {
      {"creeping at 0.001 px per pass", 0.001f, 0.001f, 0.001f, 1, 4},
      {"just stopped: once more, then left alone", 0, 1, 0, 1, 1},
      {"growing without motion", 0, 0, 0, 1.2f, 1},
      {"pushed without velocity of its own", 0, 0, 1, 1, 4},
      {"standing still", 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    s.g.vx = c.vx;
    s.g.drawnVx = c.drawnVx;
    s.g.sizeFactor = c.sizeFactor;
    int drawn = 0;
    for (int pass = 0; pass < 4; ++pass) {
      const float phase = s.g.wobblePhase, timeLeft = s.g.timeLeft;
      s.g.bubbleX = s.g.bubbleX + c.dx;  // the move of the pass
      redrawStep(s.p);
      const bool redrawn = s.g.wobblePhase != phase;
      drawn += redrawn;
      // Only a pass that draws nothing gives time back.
      EXPECT_EQ(s.g.timeLeft, redrawn ? timeLeft : timeLeft + 0.09f) << c.name;
    }
    EXPECT_EQ(drawn, c.drawnPasses) << c.name;
    EXPECT_EQ(s.g.bubbleRadius, 10 * c.sizeFactor) << c.name;
    EXPECT_EQ(s.g.lastDrawnX, s.g.bubbleX) << c.name;
  }
}

TEST(RedrawStep, AGrowthIntoAWallIsScannedEvenWithoutMotion) {
  Scene s;
  s.p.pc.filledBox(113, 0, 200, 300, 7);  // out of reach at radius 10, touched at 12
  s.g.sizeFactor = 1.2f;
  redrawStep(s.p);
  EXPECT_EQ(s.g.sizeFactor, 1);
  EXPECT_EQ(s.g.bubbleRadius, 10);
}

TEST(RedrawStep, MovesTheDrawingWithoutLeavingATrace) {
  Scene s;
  s.g.vx = s.g.drawnVx = 30;
  s.g.bubbleX = 130;
  redrawStep(s.p);
  EXPECT_EQ(s.pixel(140, 100), 1);
  EXPECT_EQ(s.bubblePixelsOutside(130, 100, 10.5f), 0);
  EXPECT_EQ(s.g.drawnVx, 30);
}

TEST(PopAnimation, LeavesNothingOfTheBubbleAndSoundsSixFallingTones) {
  Scene s;
  testing::TestHost host(s.p.pc);
  popAnimation(s.p);
  EXPECT_EQ(s.pixelsOfColour(1), 0);
  EXPECT_EQ(s.pixelsOfColour(2), 0);
  const float hz[] = {750, 1000, 1250, 1500, 1750, 2000};
  const float ticks[] = {0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f};
  ASSERT_EQ(host.tones.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(host.tones[i].frequency, hz[i]);
    EXPECT_FLOAT_EQ(host.tones[i].ticks, ticks[i]);
  }
}

TEST(Spokes, SixLinesFromHalfTheRadiusOutward) {
  Scene s;
  eraseBubble(s.p);
  drawSpokes(s.p, 1);
  EXPECT_EQ(s.pixel(100, 90), 1);  // angle 0 points straight up
  EXPECT_EQ(s.pixel(100, 95), 1);
  EXPECT_EQ(s.pixel(100, 100), 0);  // nothing inside half the radius
  EXPECT_EQ(s.pixel(110, 97), 1);   // 1.256: up and to the right, turning clockwise
  EXPECT_EQ(s.pixel(90, 97), 1);    // 5.024: up and to the left
  EXPECT_EQ(s.bubblePixelsOutside(100, 100, 10.5f), 0);
  drawSpokes(s.p, 0);
  EXPECT_EQ(s.pixelsOfColour(1), 0);
}

}  // namespace
}  // namespace kliv
