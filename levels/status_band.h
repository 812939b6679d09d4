// Where the status band lies: the whole width of the screen below the playfield.
#pragma once

#include "frame/pc/pc.h"

namespace kliv::status_band {

constexpr float kLeft = 0, kTop = 410, kRight = 639, kBottom = 479;

// The band's whole area in colour 0.
inline void clear(Pc& pc) { pc.filledBox(kLeft, kTop, kRight, kBottom, 0); }

}  // namespace kliv::status_band
