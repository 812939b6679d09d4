// Ellipse outlines and arcs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/draw_line.h"
#include "frame/pc/draw_pixels.h"

namespace kliv::draw {

using detail::coord;

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Offset {
  int dx, dy;  // from the centre, dy pointing up
};

// One quadrant of the outline, from the top (0, B) to the right end (A, 0): each step goes to the
// neighbour right, down or diagonal whose distance from the true ellipse is smallest, so the
// outline is 8-connected whatever the radii. The four mirrored quadrants meet on the axes and
// close the curve.
std::vector<Offset> quadrant(double rx, double ry) {
  const int a = roundToInt(rx), b = roundToInt(ry);
  const double ax2 = rx * rx, by2 = ry * ry;
  // The error of a pixel is |x^2 b^2 + y^2 a^2 - a^2 b^2|, scaled so that round radii give the
  // familiar residual of x^2 + y^2 - r^2.
  const auto error = [&](int x, int y) {
    const double fx = static_cast<double>(x), fy = static_cast<double>(y);
    return std::abs(fx * fx * by2 + fy * fy * ax2 - ax2 * by2);
  };
  std::vector<Offset> out;
  out.reserve(static_cast<std::size_t>(a) + b + 1);
  int x = 0, y = b;
  out.push_back({x, y});
  while (x < a || y > 0) {
    if (y == 0) {
      ++x;
    } else if (x == a) {
      --y;
    } else {
      const double right = error(x + 1, y), down = error(x, y - 1), diagonal = error(x + 1, y - 1);
      if (diagonal <= right && diagonal <= down) {
        ++x;
        --y;
      } else if (right < down) {
        ++x;
      } else {
        --y;
      }
    }
    out.push_back({x, y});
  }
  return out;
}

// The whole outline, each pixel once.
std::vector<Offset> outline(double rx, double ry) {
  const std::vector<Offset> q = quadrant(rx, ry);
  std::vector<Offset> all;
  all.reserve(q.size() * 4);
  for (const Offset& p : q) all.push_back(p);
  for (const Offset& p : q)
    if (p.dx != 0) all.push_back({-p.dx, p.dy});
  for (const Offset& p : q)
    if (p.dx != 0 && p.dy != 0) all.push_back({-p.dx, -p.dy});
  for (const Offset& p : q)
    if (p.dy != 0) all.push_back({p.dx, -p.dy});
  return all;
}

// The parametric angle of an outline pixel, 0..2pi: x = rx cos t, y = ry sin t.
double angleOf(const Offset& p, double rx, double ry) {
  const double t = std::atan2(p.dy / std::max(ry, 1e-9), p.dx / std::max(rx, 1e-9));
  return t < 0 ? t + kTwoPi : t;
}

bool inArc(double t, double start, double end) {
  return start <= end ? (t >= start && t <= end) : (t >= start || t <= end);
}

// True when no outline pixel can land in the viewport: the ellipse lies beside it, or the whole
// viewport lies well inside it. Saves walking an outline far larger than the screen.
bool missesViewport(const Rect& vp, int x0, int y0, double rx, double ry) {
  const double a = std::round(rx) + 1, b = std::round(ry) + 1;
  if (x0 + a < vp.x1 || x0 - a > vp.x2 || y0 + b < vp.y1 || y0 - b > vp.y2) return true;
  if (rx < 3 || ry < 3) return false;
  const auto deepInside = [&](int x, int y) {
    const double dx = (x - x0) / (rx - 2), dy = (y - y0) / (ry - 2);
    return dx * dx + dy * dy < 1;
  };
  return deepInside(vp.x1, vp.y1) && deepInside(vp.x2, vp.y1) && deepInside(vp.x1, vp.y2) &&
         deepInside(vp.x2, vp.y2);
}

}  // namespace

int circle(Video& v, float cx, float cy, float r, float colour, std::optional<ArcRange> arc,
           std::optional<float> aspect) {
  v.lastX = cx;
  v.lastY = cy;
  if (!v.graphics()) return 0;
  const int x0 = coord(cx), y0 = coord(cy);
  const float radius = static_cast<float>(std::abs(coord(r)));
  const float a = std::abs(aspect.value_or(defaultAspect(v)));
  const float rx = a <= 1 ? radius : radius / a;
  const float ry = a <= 1 ? radius * a : radius;
  const uint8_t c = detail::colour(colour);
  const auto plotOffset = [&](const Offset& p) { return detail::plot(v, x0 + p.dx, y0 - p.dy, c); };

  const bool noOutline = missesViewport(v.viewport, x0, y0, rx, ry);
  if (!arc) {
    if (noOutline) return 0;
    int written = 0;
    for (const Offset& p : outline(rx, ry)) written += plotOffset(p);
    return written;
  }

  const bool startLine = arc->start < 0, endLine = arc->end < 0;
  const float start = std::abs(arc->start), end = std::abs(arc->end);
  // The pixel at angle t is computed from the unrounded centre, exactly as a caller computing a
  // rim point in single precision would place it; the game plots single points this way.
  const auto pointAt = [&](float t) {
    const int px = coord(cx + rx * std::cos(t)), py = coord(cy - ry * std::sin(t));
    return Offset{px - x0, y0 - py};
  };
  int written = 0;
  if (start == end) {
    const Offset only = pointAt(start);
    written += plotOffset(only);
    if (startLine || endLine) written += detail::segment(v, x0, y0, x0 + only.dx, y0 - only.dy, c);
    return written;
  }
  // An arc plots only pixels of the full outline, so the full circle in another colour covers it
  // exactly. Its ends are the outline pixels nearest to the exact end points, which the
  // outline's angle test may just miss. A radius line runs to the exact end point.
  const Offset first = pointAt(start), last = pointAt(end);
  if (!noOutline) {
    const std::vector<Offset> all = outline(rx, ry);
    const auto nearestOnOutline = [&](Offset exact) {
      Offset best = exact;
      long bestDistance = -1;
      for (const Offset& p : all) {
        const long d = static_cast<long>(p.dx - exact.dx) * (p.dx - exact.dx) +
                       static_cast<long>(p.dy - exact.dy) * (p.dy - exact.dy);
        if (bestDistance < 0 || d < bestDistance) best = p, bestDistance = d;
      }
      return best;
    };
    for (const Offset& p : all)
      if (inArc(angleOf(p, rx, ry), start, end)) written += plotOffset(p);
    written += plotOffset(nearestOnOutline(first));
    written += plotOffset(nearestOnOutline(last));
  }
  if (startLine) written += detail::segment(v, x0, y0, x0 + first.dx, y0 - first.dy, c);
  if (endLine) written += detail::segment(v, x0, y0, x0 + last.dx, y0 - last.dy, c);
  return written;
}

}  // namespace kliv::draw
