#include "tests/frames/bubble_check.h"

#include <algorithm>
#include <cmath>

#include "play/bubble_look.h"

namespace kliv {
namespace {

constexpr float kOutline = 1, kHighlight = 2;

}  // namespace

BubbleCheck::BubbleCheck() { scratch_.setMode(DisplayMode::High640x480); }

bool BubbleCheck::shows(const std::vector<uint8_t>& page, int width, float x, float y, float r, float aspect) {
  const int w = scratch_.video.width, h = scratch_.video.height;
  if (width != w || page.size() != static_cast<std::size_t>(w) * h || !std::isfinite(x) || !std::isfinite(y) ||
      !std::isfinite(r) || !std::isfinite(aspect))
    return false;
  bubble_look::draw(scratch_, x, y, r, aspect, kOutline, kHighlight);
  // The drawing reaches no further than the radius and a pixel of rounding from its centre; what
  // it drew there is compared and cleared, so the scratch screen is blank for the next check.
  const int reach = static_cast<int>(std::ceil(std::fabs(r))) + 2;
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  const int x1 = std::max(0, cx - reach), x2 = std::min(w - 1, cx + reach);
  const int y1 = std::max(0, cy - reach), y2 = std::min(h - 1, cy + reach);
  std::vector<uint8_t>& drawn = scratch_.video.pages[0];
  int pixels = 0;
  bool shown = true;
  for (int py = y1; py <= y2; ++py) {
    for (int px = x1; px <= x2; ++px) {
      uint8_t& c = drawn[static_cast<std::size_t>(py) * w + px];
      if (c == 0) continue;
      ++pixels;
      if (page[static_cast<std::size_t>(py) * w + px] != c) shown = false;
      c = 0;
    }
  }
  return shown && pixels > 0;
}

}  // namespace kliv
