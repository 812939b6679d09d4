// The sign of a value as the game computes it: -1, 0 or 1.
#pragma once

namespace kliv {

inline float sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace kliv
