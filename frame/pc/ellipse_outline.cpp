#include "frame/pc/ellipse_outline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "frame/pc/draw_work.h"
#include "frame/pc/numbers.h"

namespace kliv::draw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// One quadrant of the outline is walked from the top (0, B) to the right end (A, 0): each step
// goes to the neighbour right, down or diagonal whose distance from the true ellipse is smallest,
// so the outline is 8-connected whatever the radii. The four mirrored quadrants meet on the axes
// and close the curve. The walk's next pixel depends on its current pixel alone, so a walk
// started at any pixel of the outline goes on exactly as the whole walk does from there.
class QuadrantWalk {
 public:
  QuadrantWalk(double rx, double ry)
      : rx_(rx), ry_(ry), a_(roundToInt(rx)), b_(roundToInt(ry)), ax2_(rx * rx), by2_(ry * ry) {}
  int a() const { return a_; }
  int b() const { return b_; }
  bool atEnd(const Offset& p) const { return p.dx >= a_ && p.dy <= 0; }
  void step(Offset& p) const {
    int& x = p.dx;
    int& y = p.dy;
    if (y == 0) {
      ++x;
    } else if (x == a_) {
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
  }
  // A pixel of the walk at most a few dozen steps before its first pixel with x >= x1 and y <= y1.
  Offset startBefore(int64_t x1, int64_t y1) const;

 private:
  // The signed residual x^2 b^2 + y^2 a^2 - a^2 b^2, scaled so that round radii give the familiar
  // x^2 + y^2 - r^2; the walk goes by its magnitude. It never falls as x or y grow.
  double residual(int x, int y) const {
    const double fx = static_cast<double>(x), fy = static_cast<double>(y);
    return fx * fx * by2_ + fy * fy * ax2_ - ax2_ * by2_;
  }
  double error(int x, int y) const { return std::abs(residual(x, y)); }
  // Where the true curve crosses column x and row y.
  double curveY(double x) const { return ry_ * std::sqrt(std::max(0.0, 1 - (x / rx_) * (x / rx_))); }
  double curveX(double y) const { return rx_ * std::sqrt(std::max(0.0, 1 - (y / ry_) * (y / ry_))); }
  // Whether the curve falls by at most one row per column there.
  bool flat(double x, double y) const { return x * by2_ <= y * ax2_; }
  // The pixel of a column or of a row nearest to the curve by the walk's own measure. Where the
  // curve is flat the walk passes the nearest pixel of each column, where it is steep that of
  // each row: started there it joins the whole walk within a step.
  int nearestInColumn(int x) const;
  int nearestInRow(int y) const;

  double rx_, ry_;
  int a_, b_;
  double ax2_, by2_;
};

// Steps walked before a box, so that a start a step or two off the walk has joined it there.
constexpr int kLeadIn = 64;

int QuadrantWalk::nearestInColumn(int x) const {
  int y = std::clamp(roundToInt(curveY(x)), 0, b_);
  while (y > 0 && residual(x, y - 1) >= 0) --y;
  while (y < b_ && residual(x, y) < 0) ++y;
  int best = y;
  for (int c = std::max(0, y - 2); c <= std::min(b_, y + 2); ++c)
    if (error(x, c) < error(x, best) || (error(x, c) == error(x, best) && c < best)) best = c;
  return best;
}

int QuadrantWalk::nearestInRow(int y) const {
  int x = std::clamp(roundToInt(curveX(y)), 0, a_);
  while (x > 0 && residual(x - 1, y) >= 0) --x;
  while (x < a_ && residual(x, y) < 0) ++x;
  int best = x;
  for (int c = std::max(0, x - 2); c <= std::min(a_, x + 2); ++c)
    if (error(c, y) < error(best, y) || (error(c, y) == error(best, y) && c > best)) best = c;
  return best;
}

Offset QuadrantWalk::startBefore(int64_t x1, int64_t y1) const {
  const Offset first{0, b_};
  // A straight outline: every pixel of the line is on the walk.
  if (b_ == 0) return {static_cast<int>(std::clamp<int64_t>(x1 - 1, 0, a_)), 0};
  if (a_ == 0) return {0, static_cast<int>(std::clamp<int64_t>(y1 + 1, 0, b_))};
  if (x1 <= 0 && y1 >= b_) return first;
  const int column1 = static_cast<int>(std::clamp<int64_t>(x1, 0, a_));
  const int row1 = static_cast<int>(std::clamp<int64_t>(y1, 0, b_));
  // Where the curve enters the corner x >= x1, y <= y1: at column x1, unless it is still above
  // row y1 there (the walk starts on row b, so it is never above a row y1 >= b).
  double ex = column1, ey = curveY(ex);
  if (x1 <= 0 || (y1 < b_ && ey > y1)) {
    ey = row1;
    ex = curveX(ey);
  }
  if (flat(ex, ey)) {
    // One pixel per column here, the nearest one: the first column at or past x1 whose nearest
    // pixel lies at or below row y1 is where the walk enters.
    int lo = column1, hi = a_;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (nearestInColumn(mid) <= y1)
        hi = mid;
      else
        lo = mid + 1;
    }
    const int x = lo - kLeadIn;
    if (x <= 0) return first;
    return {x, nearestInColumn(x)};
  }
  // One pixel per row here: the last row at or below y1 whose nearest pixel lies at or past
  // column x1.
  int lo = 0, hi = row1;
  while (lo < hi) {
    const int mid = hi - (hi - lo) / 2;
    if (nearestInRow(mid) >= x1)
      lo = mid;
    else
      hi = mid - 1;
  }
  const int y = lo + kLeadIn;
  if (y >= b_) return first;
  const double rowX = curveX(y);
  if (flat(rowX, y)) {
    // Back above the steep part: start in a column there.
    const int x = static_cast<int>(std::floor(rowX));
    if (x <= 0) return first;
    return {x, nearestInColumn(x)};
  }
  return {nearestInRow(y), y};
}

std::vector<Offset> quadrant(double rx, double ry) {
  const QuadrantWalk walk(rx, ry);
  std::vector<Offset> out;
  out.reserve(static_cast<std::size_t>(walk.a()) + walk.b() + 1);
  Offset p{0, walk.b()};
  out.push_back(p);
  while (!walk.atEnd(p)) {
    walk.step(p);
    out.push_back(p);
  }
  drawWork().pixelsVisited += out.size();
  drawWork().bytesReserved += out.capacity() * sizeof(Offset);
  return out;
}

// The parametric angle of an outline pixel, 0..2pi.
double angleOf(const Offset& p, double rx, double ry) {
  const double t = std::atan2(p.dy / std::max(ry, 1e-9), p.dx / std::max(rx, 1e-9));
  return t < 0 ? t + kTwoPi : t;
}

bool inArc(double t, double start, double end) {
  return start <= end ? (t >= start && t <= end) : (t >= start || t <= end);
}

// An ordered stand-in for the angle of (x, y): 0..4 around the circle, rising with the angle
// and 0 on the positive x axis as atan2 mapped to 0..2pi, but without its cost.
double diamondAngle(double y, double x) {
  if (x == 0 && y == 0) return 0;  // atan2(0, 0) is 0
  if (y >= 0) return x >= 0 ? y / (x + y) : 1 + -x / (-x + y);
  return x < 0 ? 2 + -y / (-x - y) : 3 + x / (x - y);
}

// Closer than this to an end, the stand-in could round to the other side of it: the angle
// itself decides there.
constexpr double kNearEnd = 1e-9;

// Bounds of the memo: no outline larger than the screens' (a quarter of a full-screen ellipse
// is under 640 + 480 pixels), and all kept outlines together at most this many pixels.
constexpr std::size_t kLargestKept = 4 * (640 + 480);
constexpr std::size_t kKeptPixels = 1 << 20;
// Outlines up to this reach get a table of nearest pixels.
constexpr int kNearestTableReach = 40;

struct ShapeKey {
  uint64_t rx, ry;
  uint32_t start = 0, end = 0;
  bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const {
    uint64_t h = k.rx * 0x9E3779B97F4A7C15ULL ^ (k.ry + 0x7F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
    h ^= (static_cast<uint64_t>(k.start) << 32 | k.end) * 0x94D049BB133111EBULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

ShapeKey keyOf(double rx, double ry, float start = 0, float end = 0) {
  return {std::bit_cast<uint64_t>(rx), std::bit_cast<uint64_t>(ry), std::bit_cast<uint32_t>(start),
          std::bit_cast<uint32_t>(end)};
}

}  // namespace

struct OutlineEntry {
  std::vector<Offset> points;
  // For a small outline: the index of the nearest pixel for every offset of the box reaching one
  // pixel beyond it, where the exact ends of its arcs lie. Only the few cells that arcs end in
  // are ever asked for, so each is found at its first query (kUnknown until then) and the table
  // is sized at the first query of all: most shapes are never asked.
  static constexpr uint16_t kUnknown = 0xFFFF;
  int reachX = -1, reachY = -1;
  mutable std::vector<uint16_t> nearestIndex;

  OutlineEntry(double rx, double ry) : points(ellipseOutline(rx, ry)) {
    const int a = roundToInt(rx) + 1, b = roundToInt(ry) + 1;
    if (a > kNearestTableReach || b > kNearestTableReach) return;
    reachX = a, reachY = b;
  }
  std::size_t tableCells() const { return static_cast<std::size_t>(2 * reachX + 1) * (2 * reachY + 1); }
  // Only the outline counts towards the bound of what is kept: the table's size is bounded by
  // kNearestTableReach, so that a circle of any size the game draws is built once.
  std::size_t size() const { return points.size(); }
};

namespace {

// One per thread, so that copies of a game run on several threads share nothing; a Pc holds
// none of it, so copying a Pc copies no cache.
struct Memo {
  std::unordered_map<ShapeKey, OutlineEntry, ShapeKeyHash> outlines;
  std::unordered_map<ShapeKey, std::vector<uint32_t>, ShapeKeyHash> arcs;
  std::size_t keptPixels = 0;
  uint64_t generation = 0;
  std::optional<OutlineEntry> scratchOutline;
  std::vector<uint32_t> scratchArc;
  // A direct-mapped table in front of the maps: the shapes of one pass hit it, and so do the
  // two hundred a wobbling bubble cycles through.
  struct Recent {
    bool used = false;
    ShapeKey key{};
    Shape shape;
  };
  static constexpr std::size_t kRecent = 1024;
  std::array<Recent, kRecent> recent{};
  Recent& recentFor(const ShapeKey& k) { return recent[ShapeKeyHash{}(k) & (kRecent - 1)]; }

  // Whether a shape of n pixels is kept.
  bool keep(std::size_t n) {
    if (n > kLargestKept) return false;
    keptPixels += n;
    return true;
  }
  // Called where no reference into the memo is held: past its bound it starts afresh.
  void trim() {
    if (keptPixels <= kKeptPixels) return;
    outlines.clear();
    arcs.clear();
    recent.fill({});
    keptPixels = 0;
    ++generation;
  }
  // The outline entry, or nullptr with the outline in scratchOutline when it is not kept.
  const OutlineEntry* outline(double rx, double ry) {
    const ShapeKey key = keyOf(rx, ry);
    if (auto it = outlines.find(key); it != outlines.end()) return &it->second;
    OutlineEntry fresh(rx, ry);
    if (!keep(fresh.size())) {
      scratchOutline.emplace(std::move(fresh));
      return nullptr;
    }
    return &outlines.emplace(key, std::move(fresh)).first->second;
  }
  const std::vector<Offset>& pointsOf(const OutlineEntry* e) const { return e ? e->points : scratchOutline->points; }
};

Memo& memo() {
  thread_local Memo m;
  return m;
}

}  // namespace

std::vector<Offset> ellipseOutline(double rx, double ry) {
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
  drawWork().bytesReserved += all.capacity() * sizeof(Offset);
  return all;
}

std::vector<uint32_t> arcMembersByAngle(const std::vector<Offset>& outline, double rx, double ry, float start,
                                        float end) {
  std::vector<uint32_t> in;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (inArc(angleOf(outline[i], rx, ry), start, end)) in.push_back(static_cast<uint32_t>(i));
  drawWork().pixelsVisited += outline.size();
  return in;
}

ArcTest::ArcTest(double rx, double ry, float start, float end)
    : rx_(rx),
      ry_(ry),
      start_(start),
      end_(end),
      // Ends beyond a full turn never meet the 0..2pi of an angle the way they meet the stand-in.
      byAngle_(!(start >= 0 && start < kTwoPi && end >= 0 && end < kTwoPi)),
      s_(diamondAngle(std::sin(static_cast<double>(start)), std::cos(static_cast<double>(start)))),
      e_(diamondAngle(std::sin(static_cast<double>(end)), std::cos(static_cast<double>(end)))),
      sx_(1 / std::max(rx, 1e-9)),
      sy_(1 / std::max(ry, 1e-9)) {}

bool ArcTest::contains(const Offset& p) const {
  if (byAngle_) return inArc(angleOf(p, rx_, ry_), start_, end_);
  // The stand-in scales like the angle's own arguments: dy / ry and dx / rx.
  const double d = diamondAngle(p.dy * sy_, p.dx * sx_);
  return std::abs(d - s_) < kNearEnd || std::abs(d - e_) < kNearEnd ? inArc(angleOf(p, rx_, ry_), start_, end_)
                                                                     : inArc(d, s_, e_);
}

std::vector<uint32_t> arcMembers(const std::vector<Offset>& outline, double rx, double ry, float start, float end) {
  const ArcTest arc(rx, ry, start, end);
  std::vector<uint32_t> in;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (arc.contains(outline[i])) in.push_back(static_cast<uint32_t>(i));
  drawWork().pixelsVisited += outline.size();
  return in;
}

namespace {
// The index of nearestOnOutline's answer, the outline's size for an empty outline.
std::size_t nearestIndexOnOutline(const std::vector<Offset>& outline, Offset exact) {
  std::size_t best = outline.size();
  long bestDistance = -1;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Offset& p = outline[i];
    const long d = static_cast<long>(p.dx - exact.dx) * (p.dx - exact.dx) +
                   static_cast<long>(p.dy - exact.dy) * (p.dy - exact.dy);
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  drawWork().pixelsVisited += outline.size();
  return best;
}
}  // namespace

Offset nearestOnOutline(const std::vector<Offset>& outline, Offset exact) {
  const std::size_t i = nearestIndexOnOutline(outline, exact);
  return i < outline.size() ? outline[i] : exact;
}

bool walkedWhole(double rx, double ry) {
  // A quadrant has at most a + b + 1 pixels: four of them stay within the memo's bound.
  return static_cast<int64_t>(roundToInt(rx)) + roundToInt(ry) + 1 <= static_cast<int64_t>(kLargestKept / 4);
}

void outlineWithin(double rx, double ry, int64_t dx1, int64_t dx2, int64_t dy1, int64_t dy2,
                   std::vector<OutlinePixel>& out) {
  const QuadrantWalk walk(rx, ry);
  uint64_t steps = 0;
  // The quadrant copies in outline order, each without the axis pixels an earlier one holds.
  struct Copy {
    int sx, sy, minX, minY;
  };
  constexpr Copy kCopies[] = {{1, 1, 0, 0}, {-1, 1, 1, 0}, {-1, -1, 1, 1}, {1, -1, 0, 1}};
  for (int copy = 0; copy < 4; ++copy) {
    const Copy& c = kCopies[copy];
    // The box in the quadrant's own coordinates.
    const int64_t x1 = std::max<int64_t>(c.minX, c.sx > 0 ? dx1 : -dx2);
    const int64_t x2 = std::min<int64_t>(walk.a(), c.sx > 0 ? dx2 : -dx1);
    const int64_t y1 = std::max<int64_t>(c.minY, c.sy > 0 ? dy1 : -dy2);
    const int64_t y2 = std::min<int64_t>(walk.b(), c.sy > 0 ? dy2 : -dy1);
    if (x1 > x2 || y1 > y2) continue;
    // The walk moves right and down only: once inside the box's corner x >= x1, y <= y2 it stays
    // there, and once it has left the box it never comes back.
    Offset p = walk.startBefore(x1, y2);
    while (!(p.dx >= x1 && p.dy <= y2)) {
      walk.step(p);
      ++steps;
    }
    while (p.dx <= x2 && p.dy >= y1) {
      out.push_back({{c.sx * p.dx, c.sy * p.dy}, copy});
      if (walk.atEnd(p)) break;
      walk.step(p);
      ++steps;
    }
  }
  drawWork().pixelsVisited += steps;
}

std::optional<Offset> nearestWithin(double rx, double ry, Offset exact, int reach) {
  // Every pixel outside the box lies further than reach; inside it the first of equals in
  // outline order wins, as in nearestOnOutline, and outlineWithin gives them in that order.
  std::vector<OutlinePixel> near;
  outlineWithin(rx, ry, static_cast<int64_t>(exact.dx) - reach, static_cast<int64_t>(exact.dx) + reach,
                static_cast<int64_t>(exact.dy) - reach, static_cast<int64_t>(exact.dy) + reach, near);
  drawWork().bytesReserved += near.capacity() * sizeof(OutlinePixel);
  std::optional<Offset> best;
  int64_t bestDistance = -1;
  for (const OutlinePixel& p : near) {
    const int64_t ddx = static_cast<int64_t>(p.at.dx) - exact.dx, ddy = static_cast<int64_t>(p.at.dy) - exact.dy;
    const int64_t d = ddx * ddx + ddy * ddy;
    if (bestDistance < 0 || d < bestDistance) best = p.at, bestDistance = d;
  }
  if (bestDistance > static_cast<int64_t>(reach) * reach) return std::nullopt;
  return best;
}

Offset nearestOnShape(const Shape& shape, Offset exact) {
  const OutlineEntry* e = shape.entry;
  if (e && e->reachX >= 0 && !e->points.empty() && std::abs(exact.dx) <= e->reachX &&
      std::abs(exact.dy) <= e->reachY) {
    if (e->nearestIndex.empty()) {
      e->nearestIndex.assign(e->tableCells(), OutlineEntry::kUnknown);
      memo().keptPixels += e->nearestIndex.size();
    }
    const std::size_t row = static_cast<std::size_t>(exact.dy + e->reachY) * (2 * e->reachX + 1);
    uint16_t& index = e->nearestIndex[row + static_cast<std::size_t>(exact.dx + e->reachX)];
    if (index == OutlineEntry::kUnknown) index = static_cast<uint16_t>(nearestIndexOnOutline(e->points, exact));
    return e->points[index];
  }
  return nearestOnOutline(*shape.outline, exact);
}

namespace {
const std::vector<Offset> kNoOutline;
const std::vector<uint32_t> kNoArc;
}  // namespace

uint64_t memoGeneration() { return memo().generation; }

Shape memoShape(double rx, double ry) {
  if (!walkedWhole(rx, ry)) return {&kNoOutline, nullptr, nullptr};
  Memo& m = memo();
  m.trim();
  const ShapeKey key = keyOf(rx, ry);
  Memo::Recent& recent = m.recentFor(key);
  if (recent.used && recent.key == key && !recent.shape.arc) return recent.shape;
  const OutlineEntry* e = m.outline(rx, ry);
  const Shape shape{&m.pointsOf(e), nullptr, e, e != nullptr};
  if (e) recent = {true, key, shape};
  return shape;
}

Shape memoShape(double rx, double ry, float start, float end) {
  if (!walkedWhole(rx, ry)) return {&kNoOutline, &kNoArc, nullptr};
  Memo& m = memo();
  m.trim();
  const ShapeKey key = keyOf(rx, ry, start, end);
  Memo::Recent& recent = m.recentFor(key);
  if (recent.used && recent.key == key && recent.shape.arc) return recent.shape;
  const OutlineEntry* e = m.outline(rx, ry);
  const std::vector<Offset>& all = m.pointsOf(e);
  if (auto it = m.arcs.find(key); it != m.arcs.end()) {
    const Shape shape{&all, &it->second, e, e != nullptr};
    if (e) recent = {true, key, shape};
    return shape;
  }
  std::vector<uint32_t> fresh = arcMembers(all, rx, ry, start, end);
  if (!e || !m.keep(fresh.size())) {
    m.scratchArc = std::move(fresh);
    return {&all, &m.scratchArc, e};
  }
  const Shape shape{&all, &m.arcs.emplace(key, std::move(fresh)).first->second, e, true};
  recent = {true, key, shape};
  return shape;
}

}  // namespace kliv::draw
