// The rows in which the bubble's rim is sampled. A row is an x-offset u from the centre; its
// samples lie at (x +- (u + 1), y +- h) on the circle of radius R + 1, one pixel outside the
// drawn outline. Rows come closer together toward the rim, where the circle is steep, so that
// few samples cover it.
#pragma once

namespace kliv {

// The row after u: u + R/10 + (R - u)/4.
inline float nextRimRow(float u, float radius) { return u + radius / 10.0f + (radius - u) / 4.0f; }

// Half-height of row u: sqrt(|(R + 1)^2 - (u + 1)^2|).
float rimHalfHeight(float u, float radius);

// The rows of one full scan in order: 0, then nextRimRow while it does not exceed R, then a
// final row at R. For R = 10: 0, 3.5, 6.125, 8.09, 9.57, 10.
class RimRows {
 public:
  explicit RimRows(float radius) : radius_(radius) {}
  float row() const { return u_; }
  bool done() const { return done_; }
  void advance();

 private:
  float radius_;
  float u_ = 0;
  bool last_ = false;
  bool done_ = false;
};

// The cyclic walk of the slide tests: row after row without end, R followed by 0 again. Row 0
// has half-height R + 1 and row R half-height 0 here.
class RimWalk {
 public:
  explicit RimWalk(float radius) : radius_(radius), h_(radius + 1.0f) {}
  float row() const { return u_; }
  float halfHeight() const { return h_; }
  void advance();

 private:
  float radius_;
  float u_ = 0;
  float h_;
  bool last_ = false;
};

}  // namespace kliv
