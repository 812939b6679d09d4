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
  b.originX = ax, b.originY = ay;
  const int h = v.cellHeight;
  b.firstCol = (ax + 7) / 8;
  b.firstRow = (ay + h - 1) / h;
  b.cellCols = std::max(0, (bx + 1) / 8 - b.firstCol);
  b.cellRows = std::max(0, (by + 1) / h - b.firstRow);
  const std::vector<uint8_t>& shadow = v.shadow[v.drawPage];
  for (int r = 0; r < b.cellRows; ++r)
    for (int c = 0; c < b.cellCols; ++c)
      b.cellText.push_back(shadow[static_cast<std::size_t>(b.firstRow + r) * v.cols + b.firstCol + c]);
  return b;
}

namespace {

// After a replace: the cells the block covered whole show its text again, if the block landed
// on the grid the way it was taken.
void restoreCellText(Video& v, int x0, int y0, const Block& block) {
  const int dx = x0 - block.originX, dy = y0 - block.originY;
  if (dx % 8 != 0 || dy % v.cellHeight != 0 || block.cellText.size() != static_cast<std::size_t>(block.cellCols) * block.cellRows)
    return;
  const Rect& vp = v.viewport;
  for (int r = 0; r < block.cellRows; ++r) {
    for (int c = 0; c < block.cellCols; ++c) {
      const int col = block.firstCol + c + dx / 8, row = block.firstRow + r + dy / v.cellHeight;
      if (col < 0 || row < 0 || col >= v.cols || row >= v.rows) continue;
      // Only cells the put wrote whole.
      if (!vp.contains(col * 8, row * v.cellHeight) || !vp.contains(col * 8 + 7, row * v.cellHeight + v.cellHeight - 1))
        continue;
      v.shadow[v.drawPage][static_cast<std::size_t>(row) * v.cols + col] =
          block.cellText[static_cast<std::size_t>(r) * block.cellCols + c];
      markTextRow(v, row);
    }
  }
}

}  // namespace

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
    // A replace forgets the text of the touched cells (the block brings its own back below). An
    // exclusive-or keeps it: the programs combine a background into printed text that way, and
    // the text stays readable.
    if (action == PutAction::Replace) {
      uint8_t* shadowRow = v.shadow[v.drawPage].data() + static_cast<std::size_t>(sy / v.cellHeight) * v.cols;
      std::fill(shadowRow + (x0 + fromX) / 8, shadowRow + (x0 + toX) / 8 + 1, uint8_t{0});
    }
    written += static_cast<int>(toX - fromX + 1);
  }
  if (action == PutAction::Replace) restoreCellText(v, x0, y0, block);
  return written;
}

}  // namespace kliv::draw
