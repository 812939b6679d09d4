// Ellipse outlines and arcs.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/draw_line.h"
#include "frame/pc/draw_pixels.h"
#include "frame/pc/draw_work.h"
#include "frame/pc/ellipse_outline.h"

namespace kliv::draw {

using detail::coord;

namespace {

// True when no outline pixel can land in the viewport: the ellipse lies beside it, or the whole
// viewport lies well inside it. Saves walking an outline far larger than the screen.
bool missesViewport(const Rect& vp, int x0, int y0, double rx, double ry) {
  const double a = std::round(rx) + 1, b = std::round(ry) + 1;
  if (x0 + a < vp.x1 || x0 - a > vp.x2 || y0 + b < vp.y1 || y0 - b > vp.y2) return true;
  if (rx < 3 || ry < 3) return false;
  // Only an ellipse whose box holds the whole viewport can hold it inside.
  if (vp.x1 < x0 - a || vp.x2 > x0 + a || vp.y1 < y0 - b || vp.y2 > y0 + b) return false;
  const auto deepInside = [&](int x, int y) {
    const double dx = (x - x0) / (rx - 2), dy = (y - y0) / (ry - 2);
    return dx * dx + dy * dy < 1;
  };
  return deepInside(vp.x1, vp.y1) && deepInside(vp.x2, vp.y1) && deepInside(vp.x1, vp.y2) &&
         deepInside(vp.x2, vp.y2);
}

// How far from an arc's exact end point its end pixel is looked for on an outline too large to
// be walked whole. The exact end of the largest radius lies within a few dozen pixels of the
// outline (single precision); only an end point moved by the coordinate clamp lies further, and
// then there is no end pixel to plot.
constexpr int kEndReach = 256;

// The outline, or with arc its arc and the pixels nearest to the exact ends first and last, of an
// ellipse too large to be walked whole: only the parts that can touch the viewport are walked,
// giving the pixels of the whole walk there.
int largeOutline(Video& v, int x0, int y0, double rx, double ry, uint8_t c, const ArcTest* arc, Offset first,
                 Offset last) {
  const Rect& vp = v.viewport;
  const detail::Plotter plot(v);
  const auto plotOffset = [&](const Offset& p) { return plot(x0 + p.dx, y0 - p.dy, c); };
  // At most a few times the viewport's perimeter, whatever the radii.
  std::vector<OutlinePixel> visible;
  outlineWithin(rx, ry, static_cast<int64_t>(vp.x1) - x0, static_cast<int64_t>(vp.x2) - x0,
                static_cast<int64_t>(y0) - vp.y2, static_cast<int64_t>(y0) - vp.y1, visible);
  drawWork().bytesReserved += visible.capacity() * sizeof(OutlinePixel);
  int written = 0;
  for (const OutlinePixel& p : visible)
    if (!arc || arc->contains(p.at)) written += plotOffset(p.at);
  if (!arc) return written;
  for (const Offset& end : {first, last}) {
    // An end pixel lies within kEndReach of the exact end: none can reach a viewport further away.
    const int64_t ex = static_cast<int64_t>(x0) + end.dx, ey = static_cast<int64_t>(y0) - end.dy;
    if (ex + kEndReach < vp.x1 || ex - kEndReach > vp.x2 || ey + kEndReach < vp.y1 || ey - kEndReach > vp.y2)
      continue;
    if (const std::optional<Offset> nearest = nearestWithin(rx, ry, end, kEndReach)) written += plotOffset(*nearest);
  }
  return written;
}

// The cosines and sines of an arc's end angles, as pointAt computes them. The game draws every
// highlight with the same two angles, so the last pair is kept instead of four calls a circle.
struct EndAngles {
  uint32_t start = 0, end = 0;  // the angles' bits
  bool known = false;
  float cosStart = 0, sinStart = 0, cosEnd = 0, sinEnd = 0;
};

const EndAngles& endAngles(float start, float end) {
  thread_local EndAngles last;
  const uint32_t s = std::bit_cast<uint32_t>(start), e = std::bit_cast<uint32_t>(end);
  if (!last.known || last.start != s || last.end != e)
    last = {s, e, true, std::cos(start), std::sin(start), std::cos(end), std::sin(end)};
  return last;
}

// A kept shape prepared for drawing: the memo's shape and its pixels (the arc's members for an
// arc) as byte offsets from the centre in a screen of one row width, -dy * width + dx, so that a
// bubble inside the viewport is drawn with one add a pixel. The shapes of the last passes are
// found here by their radii and angles without asking the memo; an entry is valid while the
// memo keeps what it points to.
struct Prepared {
  uint64_t generation = ~uint64_t{0};
  uint32_t rx = 0, ry = 0, start = 0, end = 0;
  bool arc = false;
  int width = 0;
  int reachX = 0, reachY = 0;  // round(rx), round(ry): how far the outline reaches
  // What a drawing of the shape needs first, in the entry's first cache line.
  std::vector<int32_t> sprite;
  Shape shape;
  // An arc's end pixels for the exact end points met last, each end on its own: a moving
  // bubble's exact ends fall on a handful of offsets, each of which would otherwise be looked
  // up in the shape's table.
  struct End {
    uint32_t exact = kNoEnd;  // the exact end's offsets, 16 bits each
    int16_t dx = 0, dy = 0;   // its pixel
  };
  static constexpr uint32_t kNoEnd = 0x80008000u;  // offsets of -32768, never asked for
  std::array<std::array<End, 4>, 2> ends{};
  Offset nearestEnd(int which, Offset exact) {
    // The exact end lies within a pixel or two of the outline, well inside 16 bits.
    if (exact.dx < -32767 || exact.dx > 32767 || exact.dy < -32767 || exact.dy > 32767)
      return nearestOnShape(shape, exact);
    const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(exact.dx)) << 16 | static_cast<uint16_t>(exact.dy);
    End& e = ends[static_cast<std::size_t>(which)][static_cast<unsigned>(exact.dx & 1) << 1 |
                                                    static_cast<unsigned>(exact.dy & 1)];
    if (e.exact != key) {
      const Offset n = nearestOnShape(shape, exact);
      e = {key, static_cast<int16_t>(n.dx), static_cast<int16_t>(n.dy)};
    }
    return Offset{e.dx, e.dy};
  }
};

// The table in front of the memo and a shape's place in it.
constexpr std::size_t kPrepared = 4096;
Prepared* preparedTable() {
  // The table's start in a plain pointer: a thread-local vector is reached through its guard at
  // every call, the pointer directly.
  thread_local Prepared* start = nullptr;
  if (!start) [[unlikely]] {
    thread_local std::vector<Prepared> table(kPrepared);
    start = table.data();
  }
  return start;
}

Prepared& preparedSlot(uint32_t bx, uint32_t by, uint32_t bs, uint32_t be, bool arc) {
  // The radii's bits differ mostly in the middle of the mantissa: the high bits of a product mix
  // them all in.
  const uint64_t h = ((static_cast<uint64_t>(bx) << 32 | by) * 0x9E3779B97F4A7C15ULL) ^
                     ((static_cast<uint64_t>(bs) << 32 | be) + arc) * 0xBF58476D1CE4E5B9ULL;
  return preparedTable()[static_cast<std::size_t>(h >> 32) & (kPrepared - 1)];
}

bool holds(const Prepared& p, uint64_t generation, uint32_t bx, uint32_t by, uint32_t bs, uint32_t be, bool arc,
           int width) {
  return p.generation == generation && p.rx == bx && p.ry == by && p.start == bs && p.end == be && p.arc == arc &&
         p.width == width;
}

struct PreparedShape {
  Shape shape;
  const std::vector<int32_t>* sprite = nullptr;  // null for a shape the memo does not keep
};

PreparedShape prepared(float rx, float ry, const float* start, const float* end, int width) {
  // Direct-mapped like the memo's own table in front of it. A wobbling bubble and its highlight
  // cycle through some two thousand shapes: with 512 places a shipped level missed 10-17 % of
  // its calls, with 4096 about 1 %.
  const bool arc = start != nullptr;
  const uint32_t bx = std::bit_cast<uint32_t>(rx), by = std::bit_cast<uint32_t>(ry);
  const uint32_t bs = arc ? std::bit_cast<uint32_t>(*start) : 0, be = arc ? std::bit_cast<uint32_t>(*end) : 0;
  Prepared& p = preparedSlot(bx, by, bs, be, arc);
  if (holds(p, memoGeneration(), bx, by, bs, be, arc, width)) return {p.shape, &p.sprite};
  const Shape shape = arc ? memoShape(rx, ry, *start, *end) : memoShape(rx, ry);
  if (!shape.kept) return {shape, nullptr};
  p.generation = memoGeneration();
  p.rx = bx, p.ry = by, p.start = bs, p.end = be, p.arc = arc, p.width = width;
  p.reachX = roundToInt(rx), p.reachY = roundToInt(ry);
  p.shape = shape;
  p.ends = {};
  p.sprite.clear();
  const std::vector<Offset>& all = *shape.outline;
  const auto offsetOf = [width](const Offset& o) { return -o.dy * width + o.dx; };
  if (arc) {
    p.sprite.reserve(shape.arc->size());
    for (const uint32_t i : *shape.arc) p.sprite.push_back(offsetOf(all[i]));
  } else {
    p.sprite.reserve(all.size());
    for (const Offset& o : all) p.sprite.push_back(offsetOf(o));
  }
  return {p.shape, &p.sprite};
}

// Plots a sprite at a centre whose shape lies inside the viewport on rows of cells without text.
void plotSprite(const detail::Plotter& plot, const std::vector<int32_t>& sprite, int x0, int y0, uint8_t c) {
  uint8_t* centre = plot.byteAt(x0, y0);
  for (const int32_t o : sprite) centre[o] = c;
}

// A drawing by preparedCircle as its call asked for it: the arguments' bits, the prepared shape
// and where its pixels went. The bubble is erased with the very calls that drew it a pass
// before, but in colour 0, so the same call again needs none of the arithmetic.
struct LastCall {
  uint32_t cx = 0, cy = 0, r = 0, aspect = 0, start = 0, end = 0;  // the arguments' bits
  bool arc = false, known = false;
  Prepared* shape = nullptr;
  uint32_t bx = 0, by = 0, bs = 0, be = 0;  // the shape's key, to see that its place still holds it
  int x0 = 0, y0 = 0;
  Offset first{0, 0}, last{0, 0};
};

LastCall& lastCall(bool arc) {
  thread_local std::array<LastCall, 2> calls{};
  return calls[arc ? 1 : 0];
}

// The shapes of a bubble in flight: a kept shape met before, without radius lines, whose outline
// lies in the viewport on cells without text. It is drawn from its sprite with no memo look-up,
// no clipping and no shadow text to forget, giving the pixels and the count of the general path
// below; nothing when the case does not hold.
std::optional<int> preparedCircle(const detail::Plotter& plot, float cx, float cy, int x0, int y0, float rx,
                                  float ry, uint8_t c, const std::optional<ArcRange>& arc, LastCall& record) {
  const bool isArc = arc.has_value();
  const float start = isArc ? std::abs(arc->start) : 0, end = isArc ? std::abs(arc->end) : 0;
  if (isArc && (arc->start < 0 || arc->end < 0 || start == end)) return std::nullopt;
  const uint32_t bx = std::bit_cast<uint32_t>(rx), by = std::bit_cast<uint32_t>(ry);
  const uint32_t bs = isArc ? std::bit_cast<uint32_t>(start) : 0, be = isArc ? std::bit_cast<uint32_t>(end) : 0;
  // A pass erases the two shapes the last pass drew: the four shapes used last are looked at
  // first, while they are still in the cache, before the table's place of the shape.
  thread_local std::array<Prepared*, 4> recent{};
  thread_local unsigned next = 0;
  const uint64_t generation = memoGeneration();
  Prepared* found = nullptr;
  for (Prepared* r : recent)
    if (r && holds(*r, generation, bx, by, bs, be, isArc, plot.width())) found = r;
  if (!found) {
    Prepared& slot = preparedSlot(bx, by, bs, be, isArc);
    if (!holds(slot, generation, bx, by, bs, be, isArc, plot.width())) return std::nullopt;
    found = &slot;
    recent[next++ & 3] = found;
  }
  Prepared& p = *found;
  const int x1 = x0 - p.reachX, y1 = y0 - p.reachY, x2 = x0 + p.reachX, y2 = y0 + p.reachY;
  if (!plot.inside(x1, y1, x2, y2) || !plot.noTextIn(x1, y1, x2, y2)) return std::nullopt;
  plotSprite(plot, p.sprite, x0, y0, c);
  const int written = static_cast<int>(p.sprite.size());
  record.shape = &p;
  record.bx = bx, record.by = by, record.bs = bs, record.be = be;
  record.x0 = x0, record.y0 = y0;
  record.known = true;
  if (!isArc) return written;
  // The end pixels as the general path finds them: nearest to the exact ends, which are computed
  // from the unrounded centre.
  const EndAngles& ends = endAngles(start, end);
  const auto exactEnd = [&](float cosT, float sinT) {
    const int px = coord(cx + rx * cosT), py = coord(cy - ry * sinT);
    return Offset{px - x0, y0 - py};
  };
  const Offset first = p.nearestEnd(0, exactEnd(ends.cosStart, ends.sinStart));
  const Offset last = p.nearestEnd(1, exactEnd(ends.cosEnd, ends.sinEnd));
  plot.pixelOnly(x0 + first.dx, y0 - first.dy, c);
  plot.pixelOnly(x0 + last.dx, y0 - last.dy, c);
  record.first = first, record.last = last;
  return written + 2;
}

// The call preparedCircle drew last of its kind, made again: drawn the same way if its shape is
// still prepared and its box still lies in the viewport on cells without text.
std::optional<int> repeatedCall(const detail::Plotter& plot, const LastCall& call, uint8_t c) {
  Prepared& p = *call.shape;
  if (!holds(p, memoGeneration(), call.bx, call.by, call.bs, call.be, call.arc, plot.width())) return std::nullopt;
  const int x0 = call.x0, y0 = call.y0;
  const int x1 = x0 - p.reachX, y1 = y0 - p.reachY, x2 = x0 + p.reachX, y2 = y0 + p.reachY;
  if (!plot.inside(x1, y1, x2, y2) || !plot.noTextIn(x1, y1, x2, y2)) return std::nullopt;
  plotSprite(plot, p.sprite, x0, y0, c);
  const int written = static_cast<int>(p.sprite.size());
  if (!call.arc) return written;
  plot.pixelOnly(x0 + call.first.dx, y0 - call.first.dy, c);
  plot.pixelOnly(x0 + call.last.dx, y0 - call.last.dy, c);
  return written + 2;
}

}  // namespace

int circle(Video& v, float cx, float cy, float r, float colour, std::optional<ArcRange> arc,
           std::optional<float> aspect) {
  v.lastX = cx;
  v.lastY = cy;
  if (!v.graphics()) return 0;
  const float asked = aspect.value_or(defaultAspect(v));
  const uint8_t c = detail::colour(colour);
  const detail::Plotter plot(v);
  LastCall& previous = lastCall(arc.has_value());
  const LastCall call{std::bit_cast<uint32_t>(cx), std::bit_cast<uint32_t>(cy), std::bit_cast<uint32_t>(r),
                      std::bit_cast<uint32_t>(asked), arc ? std::bit_cast<uint32_t>(arc->start) : 0,
                      arc ? std::bit_cast<uint32_t>(arc->end) : 0, arc.has_value()};
  if (previous.known && previous.cx == call.cx && previous.cy == call.cy && previous.r == call.r &&
      previous.aspect == call.aspect && previous.start == call.start && previous.end == call.end)
    if (const std::optional<int> drawn = repeatedCall(plot, previous, c)) return *drawn;
  const int x0 = coord(cx), y0 = coord(cy);
  const float radius = static_cast<float>(std::abs(coord(r)));
  const float a = std::abs(asked);
  const float rx = a <= 1 ? radius : radius / a;
  const float ry = a <= 1 ? radius * a : radius;
  previous = call;
  if (const std::optional<int> drawn = preparedCircle(plot, cx, cy, x0, y0, rx, ry, c, arc, previous)) return *drawn;
  const auto plotOffset = [&](const Offset& p) { return plot(x0 + p.dx, y0 - p.dy, c); };

  // The outline reaches round(rx) and round(ry) from the centre: when that box lies in the
  // viewport, no pixel needs its own clipping test.
  const int reachX = roundToInt(rx), reachY = roundToInt(ry);
  const bool wholeInside =
      reachX < 4096 && reachY < 4096 && plot.inside(x0 - reachX, y0 - reachY, x0 + reachX, y0 + reachY);
  const bool noOutline = !wholeInside && missesViewport(v.viewport, x0, y0, rx, ry);
  const bool large = !walkedWhole(rx, ry);
  if (!arc) {
    if (noOutline) return 0;
    if (large) return largeOutline(v, x0, y0, rx, ry, c, nullptr, {}, {});
    int written = 0;
    const PreparedShape prep = prepared(rx, ry, nullptr, nullptr, plot.width());
    const std::vector<Offset>& all = *prep.shape.outline;
    if (wholeInside && !plot.textBetween(y0 - reachY, y0 + reachY)) {
      if (prep.sprite) {
        plotSprite(plot, *prep.sprite, x0, y0, c);
      } else {
        for (const Offset& p : all) plot.pixelOnly(x0 + p.dx, y0 - p.dy, c);
      }
      return static_cast<int>(all.size());
    }
    if (wholeInside) {
      for (const Offset& p : all) plot.unchecked(x0 + p.dx, y0 - p.dy, c);
      return static_cast<int>(all.size());
    }
    for (const Offset& p : all) written += plotOffset(p);
    return written;
  }

  const bool startLine = arc->start < 0, endLine = arc->end < 0;
  const float start = std::abs(arc->start), end = std::abs(arc->end);
  // The pixel at angle t is computed from the unrounded centre, exactly as a caller computing a
  // rim point in single precision would place it; the game plots single points this way.
  const EndAngles& ends = endAngles(start, end);
  const auto pointAt = [&](float cosT, float sinT) {
    const int px = coord(cx + rx * cosT), py = coord(cy - ry * sinT);
    return Offset{px - x0, y0 - py};
  };
  int written = 0;
  if (start == end) {
    const Offset only = pointAt(ends.cosStart, ends.sinStart);
    written += plotOffset(only);
    if (startLine || endLine) written += detail::segment(v, x0, y0, x0 + only.dx, y0 - only.dy, c);
    return written;
  }
  // An arc plots only pixels of the full outline, so the full circle in another colour covers it
  // exactly. Its ends are the outline pixels nearest to the exact end points, which the
  // outline's angle test may just miss. A radius line runs to the exact end point.
  const Offset first = pointAt(ends.cosStart, ends.sinStart), last = pointAt(ends.cosEnd, ends.sinEnd);
  if (!noOutline && large) {
    const ArcTest arcTest(rx, ry, start, end);
    written += largeOutline(v, x0, y0, rx, ry, c, &arcTest, first, last);
  } else if (!noOutline) {
    const PreparedShape prep = prepared(rx, ry, &start, &end, plot.width());
    const Shape& shape = prep.shape;
    const std::vector<Offset>& all = *shape.outline;
    if (wholeInside && !plot.textBetween(y0 - reachY, y0 + reachY)) {
      if (prep.sprite) {
        plotSprite(plot, *prep.sprite, x0, y0, c);
      } else {
        for (const uint32_t i : *shape.arc) plot.pixelOnly(x0 + all[i].dx, y0 - all[i].dy, c);
      }
      written += static_cast<int>(shape.arc->size());
    } else if (wholeInside) {
      for (const uint32_t i : *shape.arc) plot.unchecked(x0 + all[i].dx, y0 - all[i].dy, c);
      written += static_cast<int>(shape.arc->size());
    } else {
      for (const uint32_t i : *shape.arc) written += plotOffset(all[i]);
    }
    written += plotOffset(nearestOnShape(shape, first));
    written += plotOffset(nearestOnShape(shape, last));
  }
  if (startLine) written += detail::segment(v, x0, y0, x0 + first.dx, y0 - first.dy, c);
  if (endLine) written += detail::segment(v, x0, y0, x0 + last.dx, y0 - last.dy, c);
  return written;
}

}  // namespace kliv::draw
