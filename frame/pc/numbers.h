// The one rounding rule of the programs: a number used as an index, colour, count, coordinate
// or palette value goes to the nearest integer, halves to the even neighbour.
#pragma once

#include <cmath>
#include <limits>

namespace kliv {

// Nearest integer, halves to even; values beyond the int range saturate and NaN gives 0, so a
// wild value from a data file can never reach undefined behaviour in a conversion.
inline int roundToInt(double v) {
  // The adder itself rounds halves to even: adding and taking away 1.5 * 2^52 leaves the nearest
  // integer, exactly, for any |v| below 2^51. The common case, without a library call.
  constexpr double kRoundingShift = 6755399441055744.0;
  if (std::fabs(v) < 1073741824.0) return static_cast<int>((v + kRoundingShift) - kRoundingShift);
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// roundToInt of a single-precision value, the same integer (the value converts to double
// exactly) by the single-precision adder: below 2^22, adding and taking away 1.5 * 2^23 leaves
// the nearest integer, halves to even. Coordinates are floats, and they are rounded at every
// pixel a service reads or at every end of a shape it draws.
inline int roundFloatToInt(float v) {
  constexpr float kRoundingShift = 12582912.0f;
  if (std::fabs(v) < 4194304.0f) return static_cast<int>((v + kRoundingShift) - kRoundingShift);
  return roundToInt(static_cast<double>(v));
}

// Whole part toward zero, saturating like roundToInt.
inline int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  double r = std::trunc(v);
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// Sine and cosine of a single-precision argument, computed in double precision and rounded to
// single precision: the same value in every build, whatever the float overloads of the
// platform's library do.
inline float sinSingle(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float cosSingle(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

}  // namespace kliv
