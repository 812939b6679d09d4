// Saving and restoring rectangles of pixels.
#include <algorithm>
#include <cstdint>

#include "frame/pc/draw.h"
#include "frame/pc/draw_pixels.h"

namespace kliv::draw {

using detail::coord;

Block getBlock(const Video& v, float x1, float y1, float x2, float y2) {
  Block b;
  if (!v.graphics()) return b;
  int ax = coord(x1), ay = coord(y1), bx = coord(x2), by = coord(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  // Only the part inside the viewport can be read.
  ax = std::max(ax, v.viewport.x1);
  ay = std::max(ay, v.viewport.y1);
  bx = std::min(bx, v.viewport.x2);
  by = std::min(by, v.viewport.y2);
  if (ax > bx || ay > by) return b;
  b.width = bx - ax + 1;
  b.height = by - ay + 1;
  b.pixels.resize(static_cast<std::size_t>(b.width) * b.height);
  const uint8_t* src = v.drawPixels();
  for (int y = 0; y < b.height; ++y) {
    const uint8_t* row = src + static_cast<std::size_t>(ay + y) * v.width + ax;
    std::copy(row, row + b.width, b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width);
  }
  return b;
}

int putBlock(Video& v, float x, float y, const Block& block, PutAction action) {
  if (!v.graphics() || block.pixels.size() < static_cast<std::size_t>(block.width) * block.height) return 0;
  const int x0 = coord(x), y0 = coord(y);
  // The part of the block that lands inside the viewport, in block coordinates.
  const int64_t fromX = std::max<int64_t>(0, static_cast<int64_t>(v.viewport.x1) - x0);
  const int64_t fromY = std::max<int64_t>(0, static_cast<int64_t>(v.viewport.y1) - y0);
  const int64_t toX = std::min<int64_t>(block.width - 1, static_cast<int64_t>(v.viewport.x2) - x0);
  const int64_t toY = std::min<int64_t>(block.height - 1, static_cast<int64_t>(v.viewport.y2) - y0);
  if (fromX > toX || fromY > toY) return 0;
  uint8_t* dst = v.drawPixels();
  int written = 0;
  for (int64_t by = fromY; by <= toY; ++by) {
    const int sy = static_cast<int>(y0 + by);
    uint8_t* row = dst + static_cast<std::size_t>(sy) * v.width;
    const uint8_t* src = block.pixels.data() + static_cast<std::size_t>(by) * block.width;
    for (int64_t bx = fromX; bx <= toX; ++bx) {
      const int sx = static_cast<int>(x0 + bx);
      const uint8_t c = src[bx] & 15;
      row[sx] = action == PutAction::Xor ? static_cast<uint8_t>(row[sx] ^ c) : c;
    }
    // The shadow cells of the touched part of this row.
    uint8_t* shadowRow = v.shadow[v.drawPage].data() + static_cast<std::size_t>(sy / v.cellHeight) * v.cols;
    std::fill(shadowRow + (x0 + fromX) / 8, shadowRow + (x0 + toX) / 8 + 1, uint8_t{0});
    written += static_cast<int>(toX - fromX + 1);
  }
  return written;
}

}  // namespace kliv::draw
