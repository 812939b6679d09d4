// Flood fill, one horizontal run at a time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/draw_pixels.h"

namespace kliv::draw {

using detail::coord;

int paint(Video& v, float x, float y, float paintColour, std::optional<float> borderColour) {
  const int sx = coord(x), sy = coord(y);
  if (!v.graphics() || !v.viewport.contains(sx, sy)) return 0;
  const uint8_t paintWith = detail::colour(paintColour);
  const uint8_t border = borderColour ? detail::colour(*borderColour) : paintWith;
  const Rect vp = v.viewport;
  const int w = v.width;
  uint8_t* px = v.drawPixels();

  // A pixel already of the paint colour is still passed through, so painted pixels are marked:
  // otherwise a region of the paint colour would be walked forever or stop the fill.
  const int vw = vp.x2 - vp.x1 + 1;
  std::vector<uint8_t> done(static_cast<std::size_t>(vw) * (vp.y2 - vp.y1 + 1), 0);
  const auto fillable = [&](int fx, int fy) {
    return px[static_cast<std::size_t>(fy) * w + fx] != border &&
           !done[static_cast<std::size_t>(fy - vp.y1) * vw + (fx - vp.x1)];
  };

  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack;
  stack.push_back({sx, sy});
  int written = 0;
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!fillable(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > vp.x1 && fillable(left - 1, s.y)) --left;
    while (right < vp.x2 && fillable(right + 1, s.y)) ++right;
    written += detail::span(v, left, right, s.y, paintWith);
    std::fill_n(done.begin() + static_cast<std::ptrdiff_t>(s.y - vp.y1) * vw + (left - vp.x1), right - left + 1,
                uint8_t{1});
    // One seed per run of fillable pixels in the rows above and below the span.
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < vp.y1 || ny > vp.y2) continue;
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool f = fillable(nx, ny);
        if (f && !inRun) stack.push_back({nx, ny});
        inRun = f;
      }
    }
  }
  return written;
}

}  // namespace kliv::draw
