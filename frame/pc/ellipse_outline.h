// The pixels of an ellipse outline and of an arc of it, as pure functions of the radii and the
// arc's angles, and a per-thread memo of both: the game draws the same few bubble shapes every
// pass. The memo only ever returns what the functions compute, so output is the same with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kliv::draw {

struct Offset {
  int dx, dy;  // from the centre, dy pointing up
  bool operator==(const Offset&) const = default;
};

// The whole outline, each pixel once: four mirrored 8-connected quadrants.
std::vector<Offset> ellipseOutline(double rx, double ry);

// Indices of the outline pixels whose parametric angle (x = rx cos t, y = ry sin t, t in 0..2pi)
// lies in start..end, which wraps past 0 when start > end.
std::vector<uint32_t> arcMembers(const std::vector<Offset>& outline, double rx, double ry, float start, float end);
// The same by computing every pixel's angle: the reference the fast test must agree with.
std::vector<uint32_t> arcMembersByAngle(const std::vector<Offset>& outline, double rx, double ry, float start,
                                        float end);

// The outline pixel nearest to exact (the first of equals in outline order).
Offset nearestOnOutline(const std::vector<Offset>& outline, Offset exact);

// An outline small enough to be walked whole and remembered; larger ones are walked only where
// they can touch a box (outlineWithin), so their cost is bounded by the screen, not the radius.
bool walkedWhole(double rx, double ry);

// The arc test of arcMembers for one pixel at a time, with exactly its answers.
class ArcTest {
 public:
  ArcTest(double rx, double ry, float start, float end);
  bool contains(const Offset& p) const;

 private:
  double rx_, ry_;
  float start_, end_;
  bool byAngle_;          // ends beyond a whole turn: every pixel by its angle
  double s_, e_, sx_, sy_;  // the ends' stand-in angles and the scales of the stand-in
};

// An outline pixel with its place in the outline's order: the quadrant copy it belongs to
// (0 upper right, 1 upper left, 2 lower left, 3 lower right) and its step along that quadrant.
struct OutlinePixel {
  Offset at;
  int copy;
  bool operator==(const OutlinePixel&) const = default;
};
// The pixels of ellipseOutline(rx, ry) with dx in dx1..dx2 and dy in dy1..dy2 (dy up), in outline
// order, appended to out. Only the part of the outline inside the box is walked, plus a few
// dozen steps before it in each quadrant, wherever the box lies and however large the radii.
void outlineWithin(double rx, double ry, int64_t dx1, int64_t dx2, int64_t dy1, int64_t dy2,
                   std::vector<OutlinePixel>& out);
// nearestOnOutline(ellipseOutline(rx, ry), exact) when that pixel lies within a distance of reach
// of exact; nothing when it lies further away.
std::optional<Offset> nearestWithin(double rx, double ry, Offset exact, int reach);

// Memoised forms for this thread: the outline, and the arc members when an arc is asked for.
// Everything a Shape points to stays valid until the next call. Only for shapes walkedWhole:
// a larger one gives an empty outline, so that nothing is ever sized by a huge radius.
struct OutlineEntry;
struct Shape {
  const std::vector<Offset>* outline = nullptr;
  const std::vector<uint32_t>* arc = nullptr;
  const OutlineEntry* entry = nullptr;  // null for a shape too large to be remembered
  // The outline and the arc are both kept: then all of this stays valid beyond the next call,
  // as long as memoGeneration() stays the same.
  bool kept = false;
};
Shape memoShape(double rx, double ry);
Shape memoShape(double rx, double ry, float start, float end);
// nearestOnOutline(*shape.outline, exact), from a table where the shape has one.
Offset nearestOnShape(const Shape& shape, Offset exact);
// Counts the times this thread's memo dropped what it kept (it does so only in memoShape).
uint64_t memoGeneration();

}  // namespace kliv::draw
