// The memoised outlines and the fast arc test must give exactly the pixels of the plain
// computation: every outline pixel's angle by atan2, every outline walked afresh. Checked over a
// table of radii, aspects and arc ranges, with the ends of the ranges where the two could differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/draw_work.h"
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

// The pixels of a circle put down from the plain computation, the whole walk and every pixel's
// angle, cut to the viewport vp; count gets how many there are.
std::vector<uint8_t> plainPixels(float cx, float cy, float radius, float aspect, std::optional<Range> range,
                                 const Rect& vp, int& count) {
  std::vector<uint8_t> plain(640 * 480, 0);
  const auto [rx, ry] = drawnRadiiOf(radius, aspect);
  const std::vector<Offset> outline = ellipseOutline(rx, ry);
  const int x0 = roundToInt(cx), y0 = roundToInt(cy);
  count = 0;
  const auto put = [&](Offset o) {
    const int x = x0 + o.dx, y = y0 - o.dy;
    if (!vp.contains(x, y)) return;
    plain[static_cast<std::size_t>(y) * 640 + x] = 5;
    ++count;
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
  return plain;
}

// A circle drawn by the service against the same pixels put down from the plain computation.
void expectCircleMatchesPlainPixels(float cx, float cy, float radius, float aspect, std::optional<Range> range) {
  Video drawn;
  setMode(drawn, DisplayMode::High640x480);
  circle(drawn, cx, cy, radius, 5, range ? std::optional<ArcRange>(ArcRange{range->start, range->end}) : std::nullopt,
         aspect);
  int count = 0;
  const std::vector<uint8_t> plain = plainPixels(cx, cy, radius, aspect, range, drawn.screenRect(), count);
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

// Radii past the memo's bound, whose outlines are walked only inside a box: round and flat ones,
// tall ones, a tiny aspect and one just past the bound.
const std::pair<float, float> kLargeRadii[] = {
    {1200, 1200},       {1121, 3},     {5000, 3646},  {3646, 5000},   {20000, 19600}, {60000, 600},
    {777.7f, 25000},    {90001, 90001}, {40000, 4},   {123456, 50000}, {2000, 0.4f},  {0.4f, 3000},
    {300000, 2187.6f}, {250000, 0.6f}, {0.6f, 250000}, {1500, 1.5f}};

// The whole outline cut to a box, each pixel with its quadrant copy, in outline order.
std::vector<OutlinePixel> cutToBox(const std::vector<Offset>& all, int64_t dx1, int64_t dx2, int64_t dy1,
                                   int64_t dy2) {
  std::vector<OutlinePixel> in;
  for (const Offset& p : all) {
    // The axis pixels belong to the upper right copy, the first one.
    const int copy = p.dy >= 0 ? (p.dx >= 0 ? 0 : 1) : (p.dx < 0 ? 2 : 3);
    if (p.dx >= dx1 && p.dx <= dx2 && p.dy >= dy1 && p.dy <= dy2) in.push_back({p, copy});
  }
  return in;
}

TEST(EllipseOutline, AnOutlineWalkedInABoxIsTheWholeOutlineCutToIt) {
  std::mt19937 random(13);
  const auto below = [&](uint32_t n) { return static_cast<int64_t>(random() % n); };
  for (const auto& [rx, ry] : kLargeRadii) {
    const std::vector<Offset> all = ellipseOutline(rx, ry);
    const int64_t a = roundToInt(rx), b = roundToInt(ry);
    for (int k = 0; k < 60; ++k) {
      // Boxes of screen size and smaller around a pixel of the outline, boxes that hold the centre
      // and boxes reaching past the ends of the axes.
      const Offset near = all[static_cast<std::size_t>(random() % all.size())];
      const int64_t w = 1 + below(700), h = 1 + below(500);
      int64_t dx1 = near.dx - below(static_cast<uint32_t>(w) + 1), dy1 = near.dy - below(static_cast<uint32_t>(h) + 1);
      if (k % 6 == 0) dx1 = -below(static_cast<uint32_t>(a) + 2), dy1 = -below(static_cast<uint32_t>(b) + 2);
      if (k % 6 == 1) dx1 = a - below(4), dy1 = -below(static_cast<uint32_t>(h));
      std::vector<OutlinePixel> walked;
      outlineWithin(rx, ry, dx1, dx1 + w, dy1, dy1 + h, walked);
      ASSERT_EQ(walked, cutToBox(all, dx1, dx1 + w, dy1, dy1 + h))
          << "radii " << rx << ", " << ry << " box " << dx1 << ", " << dy1 << " size " << w << " x " << h;
      // The end of an arc: an exact point near the rim, or anywhere inside or around it.
      const Offset exact = k % 5 == 0 ? Offset{roundToInt(rx * (static_cast<float>(below(2201)) / 1000 - 1.1f)),
                                                roundToInt(ry * (static_cast<float>(below(2201)) / 1000 - 1.1f))}
                                       : Offset{near.dx + static_cast<int>(below(141)) - 70,
                                                near.dy + static_cast<int>(below(141)) - 70};
      const Offset nearest = nearestOnOutline(all, exact);
      const int64_t ddx = nearest.dx - exact.dx, ddy = nearest.dy - exact.dy;
      const std::optional<Offset> found = nearestWithin(rx, ry, exact, 256);
      if (ddx * ddx + ddy * ddy <= 256 * 256) {
        ASSERT_EQ(found, nearest) << "radii " << rx << ", " << ry << " end " << exact.dx << ", " << exact.dy;
      } else {
        ASSERT_FALSE(found) << "radii " << rx << ", " << ry << " end " << exact.dx << ", " << exact.dy;
      }
    }
  }
}

// A large circle drawn by the service into a viewport against the whole walk cut to it.
int expectLargeCircleMatchesTheWholeWalk(float cx, float cy, float radius, float aspect, std::optional<Range> range,
                                          const Rect& vp) {
  Video drawn;
  setMode(drawn, DisplayMode::High640x480);
  setGraphicsViewport(drawn, static_cast<float>(vp.x1), static_cast<float>(vp.y1), static_cast<float>(vp.x2),
                      static_cast<float>(vp.y2), std::nullopt);
  const int written = circle(drawn, cx, cy, radius, 5,
                             range ? std::optional<ArcRange>(ArcRange{range->start, range->end}) : std::nullopt, aspect);
  const auto [rx, ry] = drawnRadiiOf(radius, aspect);
  EXPECT_FALSE(walkedWhole(rx, ry)) << radius << " " << aspect;
  int count = 0;
  const std::vector<uint8_t> plain = plainPixels(cx, cy, radius, aspect, range, vp, count);
  const std::string what = "circle at (" + std::to_string(cx) + ", " + std::to_string(cy) + ") radius " +
                           std::to_string(radius) + " aspect " + std::to_string(aspect) +
                           (range ? " arc " + std::to_string(range->start) + ".." + std::to_string(range->end) : "");
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), drawn.pages[0].begin())) << what;
  EXPECT_EQ(written, count) << what;
  return count;
}

TEST(EllipseOutline, LargeCirclesDrawThePixelsOfTheWholeWalkInEveryViewport) {
  const Rect viewports[] = {{0, 0, 639, 479}, {100, 50, 300, 200}, {600, 0, 639, 479}, {0, 470, 639, 479}};
  const Range arcs[] = {{1.7f, 3.1f}, {5.5f, 0.5f}, {0, 6.2831855f}, {0, 6.2832f}, {1.5707964f, 1.5708f},
                        {3.1f, 3.1001f}, {4.712389f, 1.5707964f}};
  const float aspects[] = {1, 0.7292f, 0.05f, 3};
  for (const float radius : {1200.0f, 3000.5f, 25000.0f})
    for (const float aspect : aspects) {
      const auto [rx, ry] = drawnRadiiOf(radius, aspect);
      const float hx = static_cast<float>(rx), hy = static_cast<float>(ry);
      // Centres that put the top, the right end, a slant and the lower left of the rim on the
      // screen, and one that holds the whole screen inside.
      const std::pair<float, float> centres[] = {{320.4f, 240 + hy},
                                                 {320 - hx, 239.5f},
                                                 {300 - hx * 0.7071f, 200 + hy * 0.7071f},
                                                 {330 + hx * 0.5f, 250 - hy * 0.866f},
                                                 {320, 240}};
      for (const auto& [cx, cy] : centres)
        for (const Rect& vp : viewports) {
          const int whole = expectLargeCircleMatchesTheWholeWalk(cx, cy, radius, aspect, std::nullopt, vp);
          // Every centre but the last puts part of the rim into the whole screen.
          if (vp == viewports[0] && cx != 320) {
            EXPECT_GT(whole, 100) << cx << ", " << cy;
          }
          for (const Range& r : arcs) expectLargeCircleMatchesTheWholeWalk(cx, cy, radius, aspect, r, vp);
        }
    }
}

TEST(EllipseOutline, TheMemoSizesNothingByAHugeRadius) {
  drawWork() = {};
  const Shape whole = memoShape(2.68e8, 2.68e8);
  const Shape arc = memoShape(2.68e8, 2.68e6, 1.7f, 3.1f);
  EXPECT_TRUE(whole.outline->empty());
  EXPECT_TRUE(arc.outline->empty());
  EXPECT_TRUE(arc.arc->empty());
  EXPECT_EQ(drawWork().bytesReserved, 0u);
  EXPECT_EQ(drawWork().pixelsVisited, 0u);
  // Shapes within the bound are still remembered whole.
  EXPECT_EQ(*memoShape(300, 250).outline, ellipseOutline(300, 250));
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
