// The pixels of an ellipse outline and of an arc of it, as pure functions of the radii and the
// arc's angles, and a per-thread memo of both: the game draws the same few bubble shapes every
// pass. The memo only ever returns what the functions compute, so output is the same with it.
#pragma once

#include <cstdint>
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

// Memoised forms for this thread: the outline, and the arc members when an arc is asked for.
// Everything a Shape points to stays valid until the next call.
struct OutlineEntry;
struct Shape {
  const std::vector<Offset>* outline = nullptr;
  const std::vector<uint32_t>* arc = nullptr;
  const OutlineEntry* entry = nullptr;  // null for a shape too large to be remembered
};
Shape memoShape(double rx, double ry);
Shape memoShape(double rx, double ry, float start, float end);
// nearestOnOutline(*shape.outline, exact), from a table where the shape has one.
Offset nearestOnShape(const Shape& shape, Offset exact);

}  // namespace kliv::draw
