#include "frame/pc/ellipse_outline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "frame/pc/numbers.h"

namespace kliv::draw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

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
  // pixel beyond it, where the exact ends of its arcs lie.
  int reachX = -1, reachY = -1;
  std::vector<uint16_t> nearestIndex;

  OutlineEntry(double rx, double ry) : points(ellipseOutline(rx, ry)) {
    const int a = roundToInt(rx) + 1, b = roundToInt(ry) + 1;
    if (a > kNearestTableReach || b > kNearestTableReach) return;
    reachX = a, reachY = b;
    nearestIndex.reserve(static_cast<std::size_t>(2 * a + 1) * (2 * b + 1));
    for (int dy = -b; dy <= b; ++dy)
      for (int dx = -a; dx <= a; ++dx) {
        const Offset best = nearestOnOutline(points, {dx, dy});
        nearestIndex.push_back(static_cast<uint16_t>(std::find(points.begin(), points.end(), best) - points.begin()));
      }
  }
  std::size_t size() const { return points.size() + nearestIndex.size(); }
};

namespace {

// One per thread, so that copies of a game run on several threads share nothing; a Pc holds
// none of it, so copying a Pc copies no cache.
struct Memo {
  std::unordered_map<ShapeKey, OutlineEntry, ShapeKeyHash> outlines;
  std::unordered_map<ShapeKey, std::vector<uint32_t>, ShapeKeyHash> arcs;
  std::size_t keptPixels = 0;
  std::optional<OutlineEntry> scratchOutline;
  std::vector<uint32_t> scratchArc;
  // A small direct-mapped table in front of the maps: the shapes of one pass hit it.
  struct Recent {
    bool used = false;
    ShapeKey key{};
    Shape shape;
  };
  std::array<Recent, 64> recent{};
  Recent& recentFor(const ShapeKey& k) { return recent[ShapeKeyHash{}(k) & 63]; }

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
  return all;
}

std::vector<uint32_t> arcMembersByAngle(const std::vector<Offset>& outline, double rx, double ry, float start,
                                        float end) {
  std::vector<uint32_t> in;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (inArc(angleOf(outline[i], rx, ry), start, end)) in.push_back(static_cast<uint32_t>(i));
  return in;
}

std::vector<uint32_t> arcMembers(const std::vector<Offset>& outline, double rx, double ry, float start, float end) {
  // Ends beyond a full turn never meet the 0..2pi of an angle the way they meet the stand-in.
  if (!(start >= 0 && start < kTwoPi && end >= 0 && end < kTwoPi))
    return arcMembersByAngle(outline, rx, ry, start, end);
  const double s = diamondAngle(std::sin(static_cast<double>(start)), std::cos(static_cast<double>(start)));
  const double e = diamondAngle(std::sin(static_cast<double>(end)), std::cos(static_cast<double>(end)));
  const double sx = 1 / std::max(rx, 1e-9), sy = 1 / std::max(ry, 1e-9);
  std::vector<uint32_t> in;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Offset& p = outline[i];
    // The stand-in scales like the angle's own arguments: dy / ry and dx / rx.
    const double d = diamondAngle(p.dy * sy, p.dx * sx);
    const bool member = std::abs(d - s) < kNearEnd || std::abs(d - e) < kNearEnd
                            ? inArc(angleOf(p, rx, ry), start, end)
                            : inArc(d, s, e);
    if (member) in.push_back(static_cast<uint32_t>(i));
  }
  return in;
}

Offset nearestOnOutline(const std::vector<Offset>& outline, Offset exact) {
  Offset best = exact;
  long bestDistance = -1;
  for (const Offset& p : outline) {
    const long d = static_cast<long>(p.dx - exact.dx) * (p.dx - exact.dx) +
                   static_cast<long>(p.dy - exact.dy) * (p.dy - exact.dy);
    if (bestDistance < 0 || d < bestDistance) best = p, bestDistance = d;
  }
  return best;
}

Offset nearestOnShape(const Shape& shape, Offset exact) {
  const OutlineEntry* e = shape.entry;
  if (e && e->reachX >= 0 && std::abs(exact.dx) <= e->reachX && std::abs(exact.dy) <= e->reachY) {
    const std::size_t row = static_cast<std::size_t>(exact.dy + e->reachY) * (2 * e->reachX + 1);
    return e->points[e->nearestIndex[row + static_cast<std::size_t>(exact.dx + e->reachX)]];
  }
  return nearestOnOutline(*shape.outline, exact);
}

Shape memoShape(double rx, double ry) {
  Memo& m = memo();
  m.trim();
  const ShapeKey key = keyOf(rx, ry);
  Memo::Recent& recent = m.recentFor(key);
  if (recent.used && recent.key == key && !recent.shape.arc) return recent.shape;
  const OutlineEntry* e = m.outline(rx, ry);
  const Shape shape{&m.pointsOf(e), nullptr, e};
  if (e) recent = {true, key, shape};
  return shape;
}

Shape memoShape(double rx, double ry, float start, float end) {
  Memo& m = memo();
  m.trim();
  const ShapeKey key = keyOf(rx, ry, start, end);
  Memo::Recent& recent = m.recentFor(key);
  if (recent.used && recent.key == key && recent.shape.arc) return recent.shape;
  const OutlineEntry* e = m.outline(rx, ry);
  const std::vector<Offset>& all = m.pointsOf(e);
  if (auto it = m.arcs.find(key); it != m.arcs.end()) {
    const Shape shape{&all, &it->second, e};
    if (e) recent = {true, key, shape};
    return shape;
  }
  std::vector<uint32_t> fresh = arcMembers(all, rx, ry, start, end);
  if (!e || !m.keep(fresh.size())) {
    m.scratchArc = std::move(fresh);
    return {&all, &m.scratchArc, e};
  }
  const Shape shape{&all, &m.arcs.emplace(key, std::move(fresh)).first->second, e};
  recent = {true, key, shape};
  return shape;
}

}  // namespace kliv::draw
