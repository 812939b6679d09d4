// Straight lines and rectangles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "frame/pc/draw.h"
#include "frame/pc/draw_line.h"
#include "frame/pc/draw_pixels.h"
#include "frame/pc/draw_work.h"

namespace kliv::draw {

using detail::coord;

namespace detail {

int segment(Video& v, int x1, int y1, int x2, int y2, uint8_t c) {
  const Plotter plot(v);
  // A line between two points of the viewport stays inside it: no pixel needs its own test, its
  // coordinates and steps fit an int, and its first step is its start, with no error carried
  // yet (the general walk below gives the same pixels). Each step moves along the major axis,
  // and along the minor one where the error term carries.
  if (plot.inside(x1, y1, x1, y1) && plot.inside(x2, y2, x2, y2)) {
    const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int sMajor = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    const int sMinor = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    int a = xMajor ? x1 : y1, b = xMajor ? y1 : x1;
    int error = major;
    const int carry = 2 * std::max(major, 1), rise = 2 * minor;
    const int steps = major + 1;
    drawWork().pixelsVisited += static_cast<uint64_t>(steps);
    const auto walk = [&](auto put) {
      for (int i = 0; i < steps; ++i, a += sMajor) {
        if (xMajor) {
          put(a, b);
        } else {
          put(b, a);
        }
        error += rise;
        if (error >= carry) error -= carry, b += sMinor;
      }
    };
    // On cells without text (the direction indicator's) there is no shadow to forget: the walk
    // moves a pointer, a step along the major axis and a row or a column where the error carries.
    if (plot.noTextIn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) {
      uint8_t* at = xMajor ? plot.byteAt(a, b) : plot.byteAt(b, a);
      const std::ptrdiff_t row = plot.width();
      const std::ptrdiff_t alongMajor = xMajor ? sMajor : sMajor * row, alongMinor = xMajor ? sMinor * row : sMinor;
      for (int i = 1;; ++i) {
        *at = c;
        if (i == steps) break;  // the pointer never leaves the page
        at += alongMajor;
        error += rise;
        if (error >= carry) error -= carry, at += alongMinor;
      }
    } else {
      walk([&](int x, int y) { plot.unchecked(x, y, c); });
    }
    return steps;
  }
  const int64_t adx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t ady = std::llabs(static_cast<int64_t>(y2) - y1);
  const bool xMajor = adx >= ady;
  // Step along the major axis; the minor coordinate of step i is round(i * minor / major),
  // halves away from the start, which is Bresenham's choice of pixels.
  const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  const int sMajor = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sMinor = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const int majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  const int lo = xMajor ? v.viewport.x1 : v.viewport.y1, hi = xMajor ? v.viewport.x2 : v.viewport.y2;

  // Only the steps whose major coordinate lies inside the viewport can write anything.
  int64_t first = 0, last = major;
  if (sMajor > 0) {
    first = std::max<int64_t>(first, static_cast<int64_t>(lo) - majorStart);
    last = std::min<int64_t>(last, static_cast<int64_t>(hi) - majorStart);
  } else {
    first = std::max<int64_t>(first, static_cast<int64_t>(majorStart) - hi);
    last = std::min<int64_t>(last, static_cast<int64_t>(majorStart) - lo);
  }
  if (first > last) return 0;
  drawWork().pixelsVisited += static_cast<uint64_t>(last - first + 1);

  const int64_t den = 2 * std::max<int64_t>(major, 1);
  int64_t num = 2 * first * minor + major;
  int64_t offset = 0;
  // A line that starts in the viewport starts with num below den: no division at its start.
  if (num >= den) {
    offset = num / den;
    num %= den;
  }
  int written = 0;
  for (int64_t i = first; i <= last; ++i) {
    const int a = static_cast<int>(majorStart + sMajor * i);
    const int b = static_cast<int>(minorStart + sMinor * offset);
    written += xMajor ? plot(a, b, c) : plot(b, a, c);
    num += 2 * minor;
    if (num >= den) {
      num -= den;
      ++offset;
    }
  }
  return written;
}

}  // namespace detail

int line(Video& v, float x1, float y1, float x2, float y2, float colour, LineKind kind) {
  v.lastX = x2;
  v.lastY = y2;
  if (!v.graphics()) return 0;
  const int ax = coord(x1), ay = coord(y1), bx = coord(x2), by = coord(y2);
  const uint8_t c = detail::colour(colour);
  const int left = std::min(ax, bx), right = std::max(ax, bx);
  const int top = std::min(ay, by), bottom = std::max(ay, by);
  int written = 0;
  switch (kind) {
    case LineKind::Box: {  // top and bottom rows, then the columns between them
      written += detail::span(v, left, right, top, c);
      if (bottom != top) written += detail::span(v, left, right, bottom, c);
      const detail::Plotter plot(v);
      for (int y = std::max(top + 1, v.viewport.y1); y <= std::min(bottom - 1, v.viewport.y2); ++y) {
        written += plot(left, y, c);
        if (right != left) written += plot(right, y, c);
      }
      break;
    }
    case LineKind::FilledBox:
      for (int y = std::max(top, v.viewport.y1); y <= std::min(bottom, v.viewport.y2); ++y)
        written += detail::span(v, left, right, y, c);
      break;
    case LineKind::Segment: written = detail::segment(v, ax, ay, bx, by, c); break;
  }
  if (kind != LineKind::Segment)
    drawWork().pixelsVisited += static_cast<uint64_t>(
        std::max(0, std::min(bottom, v.viewport.y2) - std::max(top, v.viewport.y1) + 1));
  return written;
}

int lineTo(Video& v, float x2, float y2, float colour) { return line(v, v.lastX, v.lastY, x2, y2, colour); }

}  // namespace kliv::draw
