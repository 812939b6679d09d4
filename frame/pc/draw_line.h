// The one line rasteriser, shared by lines and by the radius lines of arcs.
#pragma once

#include <cstdint>

#include "frame/pc/video.h"

namespace kliv::draw::detail {

// The straight line from (x1, y1) to (x2, y2), both end points included, clipped to the viewport;
// returns pixels written.
int segment(Video& v, int x1, int y1, int x2, int y2, uint8_t c);

}  // namespace kliv::draw::detail
