// The rasteriser: arcs and ellipses, flood fill, clipping, blocks and the presented frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/present.h"
#include "frame/pc/text.h"
#include "frame/pc/video.h"

namespace kliv {
namespace {

constexpr float kPi = 3.14159265f;

struct Extent {
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30), count = 0;
};

// Where colour c lies on the drawing page.
Extent extentOf(const Video& v, int c) {
  Extent e;
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x)
      if (v.drawPixels()[y * v.width + x] == c) {
        e.minX = std::min(e.minX, x);
        e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
        ++e.count;
      }
  return e;
}

int countColour(const Video& v, int c) { return extentOf(v, c).count; }

class Draw : public ::testing::Test {
 protected:
  void SetUp() override { draw::setMode(v, DisplayMode::High640x480); }
  int at(int x, int y) const { return draw::point(v, static_cast<float>(x), static_cast<float>(y)); }
  Video v;
};

TEST_F(Draw, HighlightArcIsTheUpperLeftPartOnly) {
  const int cx = 320, cy = 240;
  draw::circle(v, cx, cy, 10, 14, draw::ArcRange{1.7f, 3.1f}, std::nullopt);
  const Extent e = extentOf(v, 14);
  ASSERT_GT(e.count, 5);
  EXPECT_LE(e.maxX, cx);
  EXPECT_LE(e.maxY, cy);
  EXPECT_LT(e.minX, cx - 8);  // reaches round to the left end of the arc
  EXPECT_LT(e.minY, cy - 8);  // and up towards the top
}

TEST_F(Draw, ArcWithEndBeforeStartPassesThroughAngleZero) {
  // From 3/2 pi (bottom) over 0 (right) to pi/2 (top): the right half.
  draw::circle(v, 100, 100, 20, 9, draw::ArcRange{1.5f * kPi, 0.5f * kPi}, std::nullopt);
  const Extent e = extentOf(v, 9);
  EXPECT_EQ(e.maxX, 120);
  EXPECT_GE(e.minX, 100);
  EXPECT_EQ(e.minY, 80);
  EXPECT_EQ(e.maxY, 120);
}

TEST_F(Draw, NegativeAngleAddsARadiusLineToThatEnd) {
  const int plain = draw::circle(v, 200, 200, 30, 4, draw::ArcRange{0.5f, 1.0f}, std::nullopt);
  Video withLine;
  draw::setMode(withLine, DisplayMode::High640x480);
  const int lined = draw::circle(withLine, 200, 200, 30, 4, draw::ArcRange{-0.5f, 1.0f}, std::nullopt);
  EXPECT_GE(lined, plain + 25);
  EXPECT_EQ(draw::point(withLine, 200, 200), 4);  // the line starts at the centre
  EXPECT_EQ(at(200, 200), 0);
  // Halfway along the radius at angle 0.5.
  EXPECT_EQ(draw::point(withLine, std::round(200 + 15 * std::cos(0.5f)), std::round(200 - 15 * std::sin(0.5f))), 4);
}

TEST_F(Draw, EqualStartAndEndPlotsExactlyThePointAtThatAngle) {
  struct Case {
    float cx, cy, r, t;
  };
  for (const Case c : {Case{100, 100, 10, 0.3f}, Case{100.4f, 99.6f, 17, 2.2f}, Case{50, 60, 25, 4.0f}}) {
    Video w;
    draw::setMode(w, DisplayMode::High640x480);
    EXPECT_EQ(draw::circle(w, c.cx, c.cy, c.r, 12, draw::ArcRange{c.t, c.t}, std::nullopt), 1);
    const float x = std::nearbyint(c.cx + c.r * std::cos(c.t)), y = std::nearbyint(c.cy - c.r * std::sin(c.t));
    EXPECT_EQ(draw::point(w, x, y), 12) << c.t;
  }
}

TEST_F(Draw, AspectSetsTheVerticalOrTheHorizontalRadius) {
  struct Case {
    DisplayMode mode;
    std::optional<float> aspect;
    int halfWidth, halfHeight;
  };
  const Case cases[] = {
      {DisplayMode::High640x480, std::nullopt, 40, 40},
      {DisplayMode::High640x480, 0.5f, 40, 20},
      {DisplayMode::High640x480, 2.0f, 20, 40},
      {DisplayMode::Paged640x350, std::nullopt, 40, 29},  // 40 x 0.7292
  };
  for (const Case& c : cases) {
    Video w;
    draw::setMode(w, c.mode);
    draw::circle(w, 200, 150, 40, 5, std::nullopt, c.aspect);
    const Extent e = extentOf(w, 5);
    EXPECT_EQ(e.minX, 200 - c.halfWidth);
    EXPECT_EQ(e.maxX, 200 + c.halfWidth);
    EXPECT_EQ(e.minY, 150 - c.halfHeight);
    EXPECT_EQ(e.maxY, 150 + c.halfHeight);
  }
}

TEST_F(Draw, FullEllipsesAreClosedAtEveryRadiusAndAspect) {
  // A fill inside must stay inside: any gap in the outline would let it out to the screen edge.
  for (const float aspect : {1.0f, 0.7292f, 0.4f, 1.6f, 3.0f})
    for (int r = 1; r <= 60; r += (r < 16 ? 1 : 7)) {
      Video w;
      draw::setMode(w, DisplayMode::High640x480);
      draw::circle(w, 300, 240, static_cast<float>(r), 7, std::nullopt, aspect);
      draw::paint(w, 300, 240, 3, 7);
      EXPECT_EQ(draw::point(w, 0, 0), 0) << "r " << r << " aspect " << aspect;
      EXPECT_NE(draw::point(w, 300, 240), 0) << "r " << r << " aspect " << aspect;
    }
}

TEST_F(Draw, RadiusZeroIsTheCentrePixelAndCircleSetsTheLastPoint) {
  EXPECT_EQ(draw::circle(v, 33, 44, 0, 6, std::nullopt, std::nullopt), 1);
  EXPECT_EQ(at(33, 44), 6);
  EXPECT_EQ(countColour(v, 6), 1);
  draw::lineTo(v, 43, 44, 6);  // from the centre
  EXPECT_EQ(countColour(v, 6), 11);
}

TEST_F(Draw, LinesIncludeBothEndsAndBoxesTakeAnyCornerOrder) {
  EXPECT_EQ(draw::line(v, 10, 10, 20, 15, 2), 11);
  EXPECT_EQ(at(10, 10), 2);
  EXPECT_EQ(at(20, 15), 2);
  EXPECT_EQ(draw::line(v, 60, 50, 50, 40, 3, LineKind::Box), 40);  // 11 x 11 outline
  EXPECT_EQ(at(50, 40), 3);
  EXPECT_EQ(at(55, 45), 0);
  EXPECT_EQ(draw::line(v, 60, 50, 50, 40, 4, LineKind::FilledBox), 121);
  EXPECT_EQ(at(55, 45), 4);
}

TEST_F(Draw, PaintStartingOnTheBorderColourFillsNothing) {
  draw::line(v, 0, 100, 639, 100, 9);
  EXPECT_EQ(draw::paint(v, 50, 100, 4, 9), 0);
  EXPECT_EQ(countColour(v, 4), 0);
  // Without a border colour the paint colour is the border.
  EXPECT_EQ(draw::paint(v, 50, 100, 9, std::nullopt), 0);
}

TEST_F(Draw, FillLeaksOnlyThroughFourConnectedGaps) {
  // Two boxes of colour 7: the first has a one-pixel gap in its wall, the second only a corner
  // where two wall pixels touch diagonally.
  draw::line(v, 10, 10, 30, 30, 7, LineKind::Box);
  draw::pset(v, 30, 20, 0);  // gap in the right wall
  draw::line(v, 100, 10, 120, 30, 7, LineKind::Box);
  draw::pset(v, 120, 30, 0);  // the corner pixel gone: (119,30) and (120,29) meet diagonally
  draw::paint(v, 20, 20, 5, 7);
  EXPECT_EQ(at(300, 300), 5);  // leaked out of the first box
  Video w;
  draw::setMode(w, DisplayMode::High640x480);
  draw::line(w, 100, 10, 120, 30, 7, LineKind::Box);
  draw::pset(w, 120, 30, 0);
  EXPECT_EQ(draw::paint(w, 110, 20, 5, 7), 19 * 19);
  EXPECT_EQ(draw::point(w, 300, 300), 0);
  EXPECT_EQ(draw::point(w, 120, 30), 0);
}

TEST_F(Draw, PaintCrossesPixelsOfOtherColoursAndOfThePaintColour) {
  draw::line(v, 10, 10, 50, 50, 15, LineKind::Box);
  draw::line(v, 20, 11, 20, 49, 5);  // a wall of the paint colour inside: painted over, passed
  draw::line(v, 30, 11, 30, 49, 2);  // another colour: painted over
  EXPECT_EQ(draw::paint(v, 15, 30, 5, 15), 39 * 39);
  EXPECT_EQ(at(45, 30), 5);
}

TEST_F(Draw, EachFillStartsWithNothingMarkedAsPainted) {
  // The same box filled again and again, on two screens in turn: a mark left from an earlier
  // fill would stop a later one short.
  Video w;
  draw::setMode(w, DisplayMode::High640x480);
  for (Video* screen : {&v, &w}) draw::line(*screen, 10, 10, 50, 50, 15, LineKind::Box);
  for (int colour : {5, 6, 5, 9}) {
    EXPECT_EQ(draw::paint(v, 30, 30, static_cast<float>(colour), 15), 39 * 39);
    EXPECT_EQ(draw::paint(w, 30, 30, static_cast<float>(colour), 15), 39 * 39);
  }
  EXPECT_EQ(at(11, 49), 9);
}

// The four-connected region of the seed, as a flood fill must paint it: the reference for the
// shapes below, which are rectangles closed by the border or nearly so.
int referencePaint(Video& v, int sx, int sy, uint8_t paintWith, uint8_t border) {
  const Rect vp = v.viewport;
  uint8_t* px = v.drawPixels();
  std::vector<bool> seen(static_cast<std::size_t>(v.width) * v.height);
  std::vector<std::pair<int, int>> todo{{sx, sy}};
  int painted = 0;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (!vp.contains(x, y)) continue;
    const std::size_t i = static_cast<std::size_t>(y) * v.width + x;
    if (seen[i] || px[i] == border) continue;
    seen[i] = true;
    px[i] = paintWith;
    ++painted;
    todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
  }
  return painted;
}

TEST_F(Draw, PaintOfBoxesAndAlmostBoxesPaintsTheSeedsRegion) {
  struct Case {
    const char* name;
    void (*shape)(Video&);
    int seedX, seedY;
  };
  const Case cases[] = {
      {"a closed box", [](Video& w) { draw::line(w, 100, 100, 140, 130, 7, LineKind::Box); }, 120, 115},
      {"a border pixel inside", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::pset(w, 110, 120, 7);
       }, 120, 115},
      {"a wall split inside", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::line(w, 101, 115, 139, 115, 7);
       }, 120, 105},
      {"a notch in the bottom wall", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::line(w, 120, 125, 120, 129, 7);
       }, 110, 110},
      {"a gap in the top wall", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::pset(w, 130, 100, 0);
       }, 120, 115},
      {"a gap in the right wall", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::pset(w, 140, 110, 0);
       }, 120, 115},
      {"a gap in the left wall", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::pset(w, 100, 120, 0);
       }, 120, 115},
      {"an L of two boxes", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::line(w, 100, 130, 120, 160, 7, LineKind::Box);
         draw::line(w, 101, 130, 119, 130, 0);
       }, 120, 115},
      {"a box cut by the viewport", [](Video& w) {
         draw::line(w, 100, 100, 140, 130, 7, LineKind::Box);
         draw::setGraphicsViewport(w, 110, 90, 200, 120, std::nullopt);
       }, 120, 110},
      {"the whole viewport", [](Video& w) { draw::setGraphicsViewport(w, 10, 10, 60, 40, std::nullopt); }, 30, 20},
  };
  for (const Case& c : cases) {
    Video painted, expected;
    for (Video* w : {&painted, &expected}) {
      draw::setMode(*w, DisplayMode::High640x480);
      draw::pset(*w, 120, 112, 5);  // a pixel of the paint colour in the way
      c.shape(*w);
    }
    EXPECT_EQ(draw::paint(painted, static_cast<float>(c.seedX), static_cast<float>(c.seedY), 5, 7),
              referencePaint(expected, c.seedX, c.seedY, 5, 7))
        << c.name;
    EXPECT_TRUE(painted.pages == expected.pages) << c.name;
  }
}

TEST_F(Draw, FillAndDrawingStayInsideTheViewport) {
  draw::setGraphicsViewport(v, 0, 0, 99, 49, std::nullopt);
  EXPECT_EQ(draw::paint(v, 10, 10, 6, std::nullopt), 100 * 50);
  EXPECT_EQ(countColour(v, 6), 100 * 50);
  EXPECT_EQ(draw::paint(v, 200, 200, 6, std::nullopt), 0);  // start outside
  EXPECT_EQ(draw::line(v, 0, 60, 639, 60, 3), 0);
  EXPECT_EQ(draw::line(v, -1000, 20, 1000, 20, 3), 100);
  draw::resetGraphicsViewport(v);
  EXPECT_EQ(countColour(v, 3), 100);
}

TEST_F(Draw, FarOffShapesDrawOnlyTheirPartOnTheScreen) {
  EXPECT_EQ(draw::line(v, -1e9f, 100, 1e9f, 100, 5), 640);
  EXPECT_EQ(draw::line(v, 5, -1e12f, 5, 1e12f, 5), 480);
  EXPECT_EQ(draw::circle(v, 320, 240, 1e9f, 5, std::nullopt, std::nullopt), 0);  // screen inside it
  EXPECT_EQ(draw::circle(v, 5000, 240, 100, 5, std::nullopt, std::nullopt), 0);  // beside the screen
  // A huge circle whose rim crosses the screen still draws that part.
  EXPECT_GT(draw::circle(v, 320, 240 + 3000, 3000, 6, std::nullopt, std::nullopt), 600);
  EXPECT_EQ(at(320, 240), 6);
}

TEST_F(Draw, PointIsMinusOneOutsideTheViewportAndInTextMode) {
  draw::setGraphicsViewport(v, 0, 0, 639, 474, 2.0f);
  struct Case {
    float x, y;
    int expected;
  };
  for (const Case c : {Case{0, 0, 2}, Case{639, 474, 2}, Case{639, 475, -1}, Case{-1, 10, -1}, Case{640, 10, -1},
                       Case{10, -0.6f, -1}, Case{10, 474.4f, 2}})
    EXPECT_EQ(draw::point(v, c.x, c.y), c.expected) << c.x << "," << c.y;
  Video t;
  draw::setMode(t, DisplayMode::Text80x25);
  EXPECT_EQ(draw::point(t, 0, 0), -1);
}

TEST_F(Draw, ColoursAreRoundedAndKeepTheirLowFourBits) {
  struct Case {
    float given;
    int stored;
  };
  for (const Case c : {Case{3.4f, 3}, Case{2.5f, 2}, Case{3.5f, 4}, Case{17, 1}, Case{-1, 15}}) {
    draw::pset(v, 5, 5, c.given);
    EXPECT_EQ(at(5, 5), c.stored) << c.given;
  }
}

TEST_F(Draw, ExclusiveOrBlockTwiceRestoresTheScreen) {
  draw::circle(v, 100, 100, 30, 12, std::nullopt, std::nullopt);
  draw::paint(v, 100, 100, 3, 12);
  Video sprite;
  draw::setMode(sprite, DisplayMode::High640x480);
  draw::line(sprite, 0, 0, 39, 19, 10, LineKind::FilledBox);
  draw::line(sprite, 5, 5, 30, 15, 6);
  const Block b = draw::getBlock(sprite, 0, 0, 39, 19);
  ASSERT_EQ(b.width, 40);
  ASSERT_EQ(b.height, 20);
  const std::vector<uint8_t> before = v.pages[0];
  EXPECT_EQ(draw::putBlock(v, 80, 90, b, draw::PutAction::Xor), 800);
  EXPECT_NE(v.pages[0], before);
  EXPECT_EQ(at(80, 90), 3 ^ 10);
  EXPECT_EQ(at(85, 95), 3 ^ 6);
  draw::putBlock(v, 80, 90, b, draw::PutAction::Xor);
  EXPECT_EQ(v.pages[0], before);
  // Replace copies; a block hanging over the edge is cut.
  EXPECT_EQ(draw::putBlock(v, 620, 470, b, draw::PutAction::Replace), 20 * 10);
  EXPECT_EQ(at(620, 470), 10);
}

TEST_F(Draw, DrawingOverTextForgetsTheShadowOfThoseCellsOnly) {
  text::setCursor(v, 2, 1);
  text::printText(v, "ABCDEF", false);
  ASSERT_TRUE(text::shadowContains(v, "ABCDEF"));
  draw::pset(v, 8 * 2 + 3, 16 + 5, 1);  // inside the cell of "C"
  EXPECT_EQ(text::shadowRow(v, 2).substr(0, 6), "AB DEF");
  draw::line(v, 8 * 4, 20, 8 * 6 - 1, 20, 1);  // across "E" and "F"
  EXPECT_EQ(text::shadowRow(v, 2).substr(0, 6), "AB D  ");
}

TEST_F(Draw, ShapesForgetTextOnlyWhereTheyTouchItAfterPrintingAndScrolling) {
  // Text on row 10, a circle and an arc drawn wholly inside the screen across it and beside it;
  // then the text scrolled up a row and drawn over again where it moved to.
  text::setCursor(v, 10, 1);
  text::printText(v, "KLIVKLIVKLIVKLIVKLIV", false);
  draw::circle(v, 80, 400, 10, 1, std::nullopt, 1.0f);  // far below: nothing to forget
  EXPECT_EQ(text::shadowRow(v, 10).substr(0, 20), "KLIVKLIVKLIVKLIVKLIV");
  draw::circle(v, 40, 152, 10, 1, std::nullopt, 1.0f);  // its outline crosses row 10
  const std::string crossed = text::shadowRow(v, 10).substr(0, 20);
  EXPECT_NE(crossed, "KLIVKLIVKLIVKLIVKLIV");
  EXPECT_EQ(crossed.substr(8), "KLIVKLIVKLIV") << "cells right of the circle keep their text";
  draw::circle(v, 120, 150, 6, 2, draw::ArcRange{1.7f, 3.1f}, 1.0f);
  EXPECT_NE(text::shadowRow(v, 10).substr(13, 2), "IV") << "the arc forgets the cells it touches";
  // Text that scrolled up a row is forgotten where it lies now.
  Video w;
  draw::setMode(w, DisplayMode::High640x480);
  text::setTextViewport(w, 5, 10);
  text::setCursor(w, 10, 1);
  text::printText(w, "ABCDEFGHIJKLMNOPQRST", true);  // the line break at the bottom scrolls
  ASSERT_EQ(text::shadowRow(w, 9).substr(0, 20), "ABCDEFGHIJKLMNOPQRST");
  draw::circle(w, 120, 135, 6, 1, std::nullopt, 1.0f);  // x 114..126 within row 9
  EXPECT_EQ(text::shadowRow(w, 9).substr(0, 20), "ABCDEFGHIJKLMN  QRST");
}

TEST_F(Draw, ShapesDrawnAgainForgetTextPrintedUnderThemSince) {
  // The bubble's shapes and the direction indicator's line drawn on a row without text, then
  // again, the same shapes at the same places, after text was printed in the cells they cross:
  // the second drawing forgets that text like the first drawing of a shape would.
  const auto drawAll = [&](uint8_t c) {
    draw::circle(v, 40, 152, 10, c, std::nullopt, 0.95f);
    draw::circle(v, 40, 152, 20.0f / 3, c, draw::ArcRange{1.7f, 3.1f}, 0.95f);
    draw::line(v, 100, 150, 110, 155, c);
  };
  drawAll(1);
  drawAll(0);
  text::setCursor(v, 10, 1);
  text::printText(v, "KLIVKLIVKLIVKLIVKLIV", false);
  drawAll(1);
  // Forgotten are exactly the cells that hold a pixel of the shapes now.
  std::string expected = "KLIVKLIVKLIVKLIVKLIV";
  for (int col = 0; col < 20; ++col)
    for (int y = 144; y < 160; ++y)
      for (int x = 8 * col; x < 8 * col + 8; ++x)
        if (v.drawPixels()[y * v.width + x] == 1) expected[col] = ' ';
  ASSERT_NE(expected, "KLIVKLIVKLIVKLIVKLIV");
  EXPECT_EQ(text::shadowRow(v, 10).substr(0, 20), expected);
}

TEST(Rounding, SinglePrecisionRoundingAgreesWithTheDoubleOne) {
  std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                               4194303.5f, 4194304.0f, 4194305.0f, -4194303.5f, -4194304.0f, 8388607.5f,
                               16777216.0f, 1e9f, -1e9f, 3e9f, -3e9f, 1e30f, -1e30f, INFINITY, -INFINITY, NAN};
  for (int k = -5000; k <= 5000; ++k) {
    const float half = static_cast<float>(k) + 0.5f;
    values.insert(values.end(), {half, std::nextafter(half, -INFINITY), std::nextafter(half, INFINITY)});
  }
  for (float edge : {4194304.0f, -4194304.0f, 8388608.0f, -8388608.0f}) {
    float f = edge;
    for (int i = 0; i < 8; ++i) f = std::nextafter(f, 0.0f), values.push_back(f);
    f = edge;
    for (int i = 0; i < 8; ++i) f = std::nextafter(f, edge * 2), values.push_back(f);
  }
  uint32_t bits = 12345;  // every kind of float: random bit patterns
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    values.push_back(std::bit_cast<float>(bits));
  }
  for (const float f : values) ASSERT_EQ(roundFloatToInt(f), roundToInt(static_cast<double>(f))) << f;
  // The double rounding itself, halves to even and saturating, against the library's.
  for (const double d : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 1073741823.5, -1073741824.5, 1073741824.5, 2147483646.5,
                         2147483647.5, -2147483648.5, 1e300, -1e300, 0.49999999999999994, -0.49999999999999994}) {
    const double n = std::nearbyint(d);
    const int expected = n >= 2147483647.0 ? 2147483647 : n <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(n);
    EXPECT_EQ(roundToInt(d), expected) << d;
  }
  EXPECT_EQ(roundToInt(std::nan("")), 0);
}

TEST(Present, BorderRegisterChangesOnlyTheBorder) {
  Video v;
  draw::setMode(v, DisplayMode::High640x480);
  for (int c = 0; c < 16; ++c) draw::line(v, c * 40, 0, c * 40 + 39, 479, static_cast<float>(c), LineKind::FilledBox);
  const Frame before = presentFrame(v, true, 8);
  v.dac[kBorderRegister] = {63, 0, 0};
  const Frame after = presentFrame(v, true, 8);
  ASSERT_EQ(after.width, 656);
  ASSERT_EQ(after.height, 496);
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      const bool inner = x >= 8 && x < 648 && y >= 8 && y < 488;
      const uint32_t a = after.rgba[y * after.width + x], b = before.rgba[y * before.width + x];
      if (inner)
        ASSERT_EQ(a, b) << x << "," << y;
      else
        ASSERT_EQ(a, 0xFFFF0000u) << x << "," << y;
    }
}

TEST(Present, PaletteAppliesAtPresentTimeWithFullIntensityAtSixtyThree) {
  Video v;
  draw::setMode(v, DisplayMode::High640x480);
  draw::pset(v, 1, 0, 14);
  Frame f = presentFrame(v, true, 0);
  EXPECT_EQ(f.rgba[1], 0xFFFFFF55u);  // 63, 63, 21
  EXPECT_EQ(f.rgba[0], 0xFF000000u);
  v.dac[14] = {0, 32, 63};
  f = presentFrame(v, true, 0);
  EXPECT_EQ(f.rgba[1], 0xFF0082FFu);  // 32 * 255 / 63 = 129.52 rounds to 130
}

TEST(Present, TextModeCellsShowAttributesAndBlink) {
  Video v;
  draw::setMode(v, DisplayMode::Text80x25);
  text::setTextColour(v, 16 + 14, 1);  // blinking yellow on blue
  text::printText(v, "\xDB", false);    // full block: every glyph pixel set
  const Frame on = presentFrame(v, true, 0);
  const Frame off = presentFrame(v, false, 0);
  ASSERT_EQ(on.width, 640);
  ASSERT_EQ(on.height, 400);
  EXPECT_EQ(on.rgba[4 * 640 + 4], 0xFFFFFF55u);
  EXPECT_EQ(off.rgba[4 * 640 + 4], 0xFF0000AAu);  // hidden: the blue background
  EXPECT_EQ(on.rgba[4 * 640 + 12], 0xFF000000u);  // the next cell is blank on black
}

}  // namespace
}  // namespace kliv
