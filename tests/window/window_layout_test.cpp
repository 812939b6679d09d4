// Where the window puts its picture, the geometry it hands on, and the joystick counts.
#include <gtest/gtest.h>

#include <cmath>

#include "host/window_layout.h"

namespace kliv {
namespace {

TEST(WindowGeometryText, RoundTripsAndRefusesAnythingElse) {
  for (const WindowGeometry& g : {WindowGeometry{10, 20, 672, 512, false}, WindowGeometry{-1920, 0, 1344, 1024, true}})
    EXPECT_EQ(parseGeometry(formatGeometry(g)), g);
  for (const char* bad : {"", "1,2,3,4", "1,2,3,4,5", "1,2,3,4,0,", "1,2,0,4,0", "1,2,3,-4,0", "a,2,3,4,0",
                          "1, 2,3,4,0", "1,2,3,4,0 ", "1,2,99999,4,0", "1,2,3,4,1x"})
    EXPECT_FALSE(parseGeometry(bad)) << '"' << bad << '"';
}

TEST(WindowLetterbox, CentresTheLargestRectangleOfTheAspect) {
  EXPECT_EQ(letterbox(800, 600, 4.0 / 3.0), (PixelRect{0, 0, 800, 600}));
  EXPECT_EQ(letterbox(1000, 600, 4.0 / 3.0), (PixelRect{100, 0, 800, 600}));
  EXPECT_EQ(letterbox(800, 1000, 4.0 / 3.0), (PixelRect{0, 200, 800, 600}));
  EXPECT_EQ(letterbox(0, 600, 4.0 / 3.0), (PixelRect{}));
}

TEST(WindowFrameAspect, ShowsEveryPictureAtFourToThree) {
  struct Mode {
    int width, height;
  };
  for (const Mode m : {Mode{640, 480}, Mode{640, 350}, Mode{640, 400}, Mode{720, 400}}) {
    const int border = borderForLines(m.height);
    const int fw = m.width + 2 * border, fh = m.height + 2 * border;
    const double aspect = frameAspect(fw, fh, border);
    // The picture's share of the shown frame, width over height.
    const double pictureAspect = aspect * (double(m.width) / fw) / (double(m.height) / fh);
    EXPECT_NEAR(pictureAspect, 4.0 / 3.0, 1e-9) << m.width << "x" << m.height;
    // The border looks alike in every mode: the same share of the shown height.
    EXPECT_NEAR(double(border) / m.height, 1.0 / 30, 0.004) << m.height;
  }
}

TEST(WindowInitialSize, WholeMultipleThatFitsTheDesktop) {
  EXPECT_EQ(initialWindowSize(1024, 768), (PixelRect{0, 0, 672, 512}));
  EXPECT_EQ(initialWindowSize(2560, 1400), (PixelRect{0, 0, 1344, 1024}));
  EXPECT_EQ(initialWindowSize(1920, 1080), (PixelRect{0, 0, 1344, 1024}));
  // 1024 lines leave too little room for a title bar on a 1050-line desktop.
  EXPECT_EQ(initialWindowSize(1680, 1050), (PixelRect{0, 0, 672, 512}));
  EXPECT_EQ(initialWindowSize(3840, 2160), (PixelRect{0, 0, 2688, 2048}));
  EXPECT_EQ(initialWindowSize(320, 200), (PixelRect{0, 0, 672, 512}));
}

TEST(WindowOpeningSize, FourFifthsOfTheDesktopAtTheFramesShapeOrTheWholeMultipleInIntegerMode) {
  struct Case {
    int desktopWidth, desktopHeight;
    bool integer;
    PixelRect expected;
  };
  const Case cases[] = {
      // 864 lines on a 1080-line desktop; the integer scaling takes the 1024 lines that fit.
      {1920, 1080, false, {0, 0, 1134, 864}},
      {1920, 1080, true, {0, 0, 1344, 1024}},
      {2560, 1400, true, {0, 0, 1344, 1024}},
      {1024, 768, false, {0, 0, 806, 614}},
      // A portrait screen: the width limits, the shape stays.
      {1080, 1920, false, {0, 0, 1026, 782}},
      // Never below the smallest window.
      {320, 200, false, {0, 0, 320, 240}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(openingWindowSize(c.desktopWidth, c.desktopHeight, c.integer), c.expected)
        << c.desktopWidth << "x" << c.desktopHeight << (c.integer ? " integer" : "");
  EXPECT_EQ(windowSizeForScale(3), (PixelRect{0, 0, 2016, 1536}));
}

TEST(WindowIntegerScaling, EveryLineTheSameWholeHeightAndTheRestBlack) {
  const int b480 = borderForLines(480), b350 = borderForLines(350);
  const int w480 = 640 + 2 * b480, h480 = 480 + 2 * b480;
  const int w350 = 640 + 2 * b350, h350 = 350 + 2 * b350;
  const double a480 = frameAspect(w480, h480, b480), a350 = frameAspect(w350, h350, b350);
  // 1080 lines hold two of the 512-line frame, centred with black above, below and beside.
  EXPECT_EQ(integerRect(1920, 1080, w480, h480, a480), (PixelRect{288, 28, 1344, 1024}));
  // One line short of two multiples: one.
  EXPECT_EQ(integerRect(1344, 1023, w480, h480, a480), (PixelRect{336, 255, 672, 512}));
  // A narrow window limits the multiple by its width.
  EXPECT_EQ(integerRect(1000, 1080, w480, h480, a480), (PixelRect{164, 284, 672, 512}));
  // Smaller than one multiple: shrunk to fit, as any letterbox.
  EXPECT_EQ(integerRect(400, 300, w480, h480, a480), letterbox(400, 300, a480));
  // 640 x 350 keeps its 4:3 look: whole lines, the width from the aspect.
  const PixelRect r = integerRect(1920, 1080, w350, h350, a350);
  EXPECT_EQ(r.height, 2 * h350);
  EXPECT_NEAR(double(r.width) / r.height, a350, 0.002);
  EXPECT_EQ(r.y, (1080 - r.height) / 2);
}

TEST(WindowSharpScaling, RepeatsPixelsUntilTheShownSizeIsReachedThenOnlyShrinks) {
  struct Case {
    int frameWidth, frameHeight, shownWidth, shownHeight, maxSide;
    Prescale expected;
  };
  const Case cases[] = {
      {672, 512, 1134, 864, 8192, {2, 2}},
      {672, 512, 672, 512, 8192, {1, 1}},   // one to one needs no repetition
      {672, 512, 673, 513, 8192, {2, 2}},   // a pixel more already does
      {672, 512, 400, 300, 8192, {1, 1}},   // a small window only shrinks
      // The text mode's 400 lines (426 with the border) stretched to 4:3: each axis its own factor,
      // so no fifth line is doubled by the filter.
      {666, 426, 1134, 864, 8192, {2, 3}},
      {672, 512, 7000, 5000, 4096, {6, 8}},  // kept inside the renderer's largest texture
  };
  for (const Case& c : cases) {
    const Prescale p = sharpPrescale(c.frameWidth, c.frameHeight, c.shownWidth, c.shownHeight, c.maxSide);
    EXPECT_EQ(p, c.expected) << c.frameWidth << "x" << c.frameHeight << " to " << c.shownWidth << "x" << c.shownHeight;
    EXPECT_LE(c.frameWidth * p.x, c.maxSide);
    EXPECT_LE(c.frameHeight * p.y, c.maxSide);
  }
}

TEST(WindowAxisCount, LinearFromOneToTwoHundredWithTheRestInTheCentre) {
  EXPECT_EQ(axisCount(-32768), 1);
  EXPECT_EQ(axisCount(0), 100);
  EXPECT_EQ(axisCount(32767), 200);
  EXPECT_EQ(axisCount(-100000), 1);
  EXPECT_EQ(axisCount(100000), 200);
  EXPECT_NEAR(axisCount(16384), 150, 1);
  EXPECT_NEAR(axisCount(-16384), 50.5, 1);
  int previous = axisCount(-32768);
  for (int p = -32767; p <= 32767; ++p) {
    const int c = axisCount(p);
    ASSERT_GE(c, previous) << p;
    ASSERT_LE(c - previous, 1) << p;
    previous = c;
  }
}

}  // namespace
}  // namespace kliv
