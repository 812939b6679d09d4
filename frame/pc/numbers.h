// The one rounding rule of the programs: a number used as an index, colour, count, coordinate
// or palette value goes to the nearest integer, halves to the even neighbour.
#pragma once

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kliv {

// Nearest integer, halves to even; values beyond the int range saturate and NaN gives 0, so a
// wild value from a data file can never reach undefined behaviour in a conversion.
inline int roundToInt(double v) {
  // The common case without a library call: the processor's conversion by the rounding mode,
  // to nearest, halves to even, in one instruction; elsewhere the adder, which rounds the same
  // way: adding and taking away 1.5 * 2^52 leaves the nearest integer exactly below 2^51.
#if defined(__SSE2__)
  if (std::fabs(v) < 1073741824.0) return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  constexpr double kRoundingShift = 6755399441055744.0;
  if (std::fabs(v) < 1073741824.0) return static_cast<int>((v + kRoundingShift) - kRoundingShift);
#endif
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// roundToInt of a single-precision value, the same integer (the value converts to double
// exactly). Coordinates are floats, rounded at every pixel a service reads and at every end of a
// shape it draws: where the processor converts by the rounding mode in one instruction, that
// mode's to-nearest-even (which roundToInt's adder relies on as well) does it; elsewhere the
// single-precision adder does below 2^22, as roundToInt's does below 2^51.
inline int roundFloatToInt(float v) {
#if defined(__SSE2__)
  if (std::fabs(v) < 1073741824.0f) return _mm_cvtss_si32(_mm_set_ss(v));
#else
  constexpr float kRoundingShift = 12582912.0f;
  if (std::fabs(v) < 4194304.0f) return static_cast<int>((v + kRoundingShift) - kRoundingShift);
#endif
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
