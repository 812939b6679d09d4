// The memoised outlines and the fast arc test must give exactly the pixels of the plain
// computation: every outline pixel's angle by atan2, every outline walked afresh. Checked over a
// table of radii, aspects and arc ranges, with the ends of the ranges where the two could differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/ellipse_outline.h"
#include "frame/pc/numbers.h"

namespace kliv::draw {
namespace {

struct Range {
  float start, end;
};

const float kRadii[] = {0, 1, 2, 3, 5, 6.6666665f, 7, 10, 13.333333f, 20, 37, 61, 120, 300};
const float kAspects[] = {1, 0.98f, 0.9f, 0.7292f, 0.5f, 0.1f};
// The bubble's highlight, halves and quarters at the float nearest to them, a range through
// angle 0, a whole turn, ends past a whole turn and tiny ranges.
const Range kRanges[] = {{1.7f, 3.1f},        {0, 3.1415927f}, {1.5707964f, 4.712389f}, {4.712389f, 1.5707964f},
                         {5.5f, 0.5f},        {0, 6.2831855f}, {0, 6.2832f},            {6.2832f, 1},
                         {0.7853982f, 2.3561945f}, {3.1f, 3.1001f}, {0.0001f, 0.0002f}, {2.3561945f, 0.7853982f}};

// Radii from a radius and an aspect; the circle service rounds the radius first.
std::pair<double, double> radiiOf(float radius, float aspect) {
  const float rx = aspect <= 1 ? radius : radius / aspect;
  const float ry = aspect <= 1 ? radius * aspect : radius;
  return {rx, ry};
}
std::pair<double, double> drawnRadiiOf(float radius, float aspect) {
  return radiiOf(static_cast<float>(std::abs(roundToInt(radius))), aspect);
}

TEST(EllipseOutline, FastArcTestAgreesWithTheAngleOfEveryPixel) {
  for (float radius : kRadii)
    for (float aspect : kAspects) {
      const auto [rx, ry] = radiiOf(radius, aspect);
      const std::vector<Offset> outline = ellipseOutline(rx, ry);
      for (const Range& r : kRanges)
        EXPECT_EQ(arcMembers(outline, rx, ry, r.start, r.end), arcMembersByAngle(outline, rx, ry, r.start, r.end))
            << "radius " << radius << " aspect " << aspect << " arc " << r.start << ".." << r.end;
    }
}

// A circle drawn by the service against the same pixels put down from the plain computation.
void expectCircleMatchesPlainPixels(float cx, float cy, float radius, float aspect, std::optional<Range> range) {
  Video drawn;
  setMode(drawn, DisplayMode::High640x480);
  circle(drawn, cx, cy, radius, 5, range ? std::optional<ArcRange>(ArcRange{range->start, range->end}) : std::nullopt,
         aspect);
  std::vector<uint8_t> plain(640 * 480, 0);
  const auto [rx, ry] = drawnRadiiOf(radius, aspect);
  const std::vector<Offset> outline = ellipseOutline(rx, ry);
  const int x0 = roundToInt(cx), y0 = roundToInt(cy);
  const auto put = [&](Offset o) {
    const int x = x0 + o.dx, y = y0 - o.dy;
    if (x >= 0 && x < 640 && y >= 0 && y < 480) plain[static_cast<std::size_t>(y) * 640 + x] = 5;
  };
  if (!range) {
    for (const Offset& o : outline) put(o);
  } else {
    for (uint32_t i : arcMembersByAngle(outline, rx, ry, range->start, range->end)) put(outline[i]);
    for (float t : {range->start, range->end}) {
      const Offset exact{roundToInt(cx + static_cast<float>(rx) * std::cos(t)) - x0,
                         y0 - roundToInt(cy - static_cast<float>(ry) * std::sin(t))};
      put(nearestOnOutline(outline, exact));
    }
  }
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), drawn.pages[0].begin()))
      << "circle at (" << cx << ", " << cy << ") radius " << radius << " aspect " << aspect;
}

TEST(EllipseOutline, CirclesDrawTheSamePixelsWhenTheirShapesAreRemembered) {
  // Twice each: the first call fills the memo, the second is served from it. Centres with
  // fractions move the exact arc ends; one circle reaches over the screen's edge.
  for (int round = 0; round < 2; ++round)
    for (float radius : {6.6666665f, 10.0f, 20.0f, 61.0f})
      for (float aspect : {1.0f, 0.9f, 0.7292f})
        for (const auto& [cx, cy] : {std::pair{320.0f, 240.0f}, {100.4f, 200.6f}, {633.5f, 10.5f}}) {
          expectCircleMatchesPlainPixels(cx, cy, radius, aspect, std::nullopt);
          for (const Range& r : kRanges) expectCircleMatchesPlainPixels(cx, cy, radius, aspect, r);
        }
}

TEST(EllipseOutline, ThreadsDrawingAtOnceGetTheSamePictures) {
  const auto picture = [] {
    Video v;
    setMode(v, DisplayMode::High640x480);
    for (int i = 0; i < 200; ++i)
      circle(v, 320, 240, static_cast<float>(5 + i % 40), static_cast<float>(i % 15), ArcRange{1.7f, 3.1f},
             1.0f - static_cast<float>(i % 50) / 500.0f);
    return v.pages[0];
  };
  const std::vector<uint8_t> alone = picture();
  std::vector<uint8_t> a, b;
  std::thread ta([&] { a = picture(); }), tb([&] { b = picture(); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, alone);
  EXPECT_EQ(b, alone);
}

}  // namespace
}  // namespace kliv::draw
