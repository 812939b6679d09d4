// The blink of the text mode's blinking attribute, in virtual time, for every picture a host
// makes of the screen: the window's frames and a script's screenshots.
#pragma once

#include <cstdint>

namespace kliv {

constexpr int64_t kBlinkHalfPeriodNanos = 250'000'000;  // blinking text shows and hides at 2 Hz

// True while blinking text is shown at that virtual time.
constexpr bool blinkPhaseOn(int64_t virtualNow) { return (virtualNow / kBlinkHalfPeriodNanos) % 2 == 0; }

}  // namespace kliv
