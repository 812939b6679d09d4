/*
 * Derives a cost table for another speed by dividing a copy's fields.
 */
#include "frame/pc/costs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kliv {

Costs Costs::scaled(double speed) const {
  Costs c = *this;
  // Written negated so that NaN, like zero or a negative speed, leaves the costs unscaled.
  if (!(speed > 0)) return c;
  speed = std::clamp(speed, kSlowestSpeed, kFastestSpeed);
  // At speed 100 a fillPixel of 25 would round to 0; the floor keeps it at 1.
  auto s = [speed](int64_t v) { return std::max<int64_t>(1, std::llround(static_cast<double>(v) / speed)); };
  // A cost missing from this list would stay unscaled.
  for (int64_t* f : {&c.serviceCall, &c.pixel, &c.fillPixel, &c.textCell, &c.pixelRead, &c.paletteWrite,
                     &c.keyPoll, &c.scanRead, &c.portRead, &c.clockRead, &c.loopStep, &c.delayPass,
                     &c.fieldRead, &c.fileOpen, &c.passFloor, &c.idlePassFloor})
    *f = s(*f);
  return c;
}

}  // namespace kliv
