#include "play/rim_rows.h"

#include <cmath>

namespace kliv {

float rimHalfHeight(float u, float radius) {
  const float outer = radius + 1.0f, row = u + 1.0f;
  return std::sqrt(std::fabs(outer * outer - row * row));
}

void RimRows::advance() {
  if (last_) {
    done_ = true;
    return;
  }
  const float next = nextRimRow(u_, radius_);
  // A bubble of size 0 makes no progress; its one row is also its last, instead of a hang.
  if (next > radius_ || !(next > u_)) {
    u_ = radius_;
    last_ = true;
  } else {
    u_ = next;
  }
}

void RimWalk::advance() {
  u_ = nextRimRow(u_, radius_);
  if (!last_ && u_ >= radius_) {
    u_ = radius_;
    h_ = 0;
    last_ = true;
  } else if (last_ && u_ > radius_) {
    u_ = 0;
    h_ = radius_ + 1.0f;
    last_ = false;
  } else {
    h_ = rimHalfHeight(u_, radius_);
  }
}

}  // namespace kliv
