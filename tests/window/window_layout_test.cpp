// Where the window puts its picture, the geometry it hands on, and the joystick counts.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/host/window_layout.h"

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
  EXPECT_EQ(initialWindowSize(3840, 2160), (PixelRect{0, 0, 2016, 1536}));
  EXPECT_EQ(initialWindowSize(320, 200), (PixelRect{0, 0, 672, 512}));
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
