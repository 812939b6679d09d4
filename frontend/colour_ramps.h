// The front end's colour ramps: the title's blues, which the intro fades in and the start of a
// game fades out, and the violet of the menu items. t runs from 0 (black) to 1 (full).
#pragma once

#include "frame/pc/pc.h"

namespace kliv {

// Entries 1 and 2 (the title's outline and shimmer blues), as both the fade in and the fade out
// set them.
inline void titleBlues(Pc& pc, float t) {
  pc.setPaletteEntry(1, 0, 10 * t, 63 * t);
  pc.setPaletteEntry(2, 0, 30 * t, 63 * t);
}

// Entry 15, the menu items' violet.
inline void menuViolet(Pc& pc, float t) { pc.setPaletteEntry(15, 63 * t, 10 * t, 63 * t); }

}  // namespace kliv
