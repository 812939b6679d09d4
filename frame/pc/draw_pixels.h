// Pixel access shared by the drawing routines: clipped writes that also forget the shadow text of
// the cells they touch, so a reader of the screen never sees text that drawing has covered.
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/pc/numbers.h"
#include "frame/pc/video.h"

namespace kliv::draw::detail {

// Coordinates further out than this are far off any screen; clamping them keeps the line and
// ellipse arithmetic inside 64 bits.
constexpr int kCoordinateLimit = 1 << 28;

inline int coord(float v) { return std::clamp(roundFloatToInt(v), -kCoordinateLimit, kCoordinateLimit); }

// A colour outside 0..15 keeps its low four bits, as the 16-colour planes would store it.
inline uint8_t colour(float c) { return static_cast<uint8_t>(static_cast<unsigned>(roundFloatToInt(c)) & 15u); }

inline void forgetCell(Video& v, int x, int y) {
  // The two cell heights as constants: a division by a variable would dominate a pixel write.
  const int row = v.cellHeight == 16 ? y / 16 : y / 14;
  v.shadow[v.drawPage][static_cast<std::size_t>(row) * v.cols + x / 8] = 0;
}

// One pixel on the drawing page if inside the viewport; returns pixels written (0 or 1).
inline int plot(Video& v, int x, int y, uint8_t c) {
  if (!v.viewport.contains(x, y)) return 0;
  v.drawPixels()[static_cast<std::size_t>(y) * v.width + x] = c;
  forgetCell(v, x, y);
  return 1;
}

// plot() for a run of pixels of one shape: the drawing page, shadow and viewport read once, not
// at every pixel (the byte writes could alias them as far as the compiler knows).
class Plotter {
 public:
  explicit Plotter(Video& v)
      : pixels_(v.drawPixels()),
        shadow_(v.shadow[v.drawPage].data()),
        width_(v.width),
        cols_(v.cols),
        rowsOf16_(v.cellHeight == 16),
        textRows_(static_cast<std::size_t>(v.drawPage) < v.textRows.size() ? v.textRows[v.drawPage] : ~0u),
        vp_(v.viewport) {}
  int operator()(int x, int y, uint8_t c) const {
    if (!vp_.contains(x, y)) return 0;
    unchecked(x, y, c);
    return 1;
  }
  // For a pixel known to lie inside the viewport.
  void unchecked(int x, int y, uint8_t c) const {
    const auto ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    pixels_[static_cast<std::size_t>(uy) * width_ + ux] = c;
    shadow_[static_cast<std::size_t>(cellRow(y)) * cols_ + ux / 8] = 0;
  }
  // For a pixel inside the viewport on a row of cells that holds no text.
  void pixelOnly(int x, int y, uint8_t c) const {
    pixels_[static_cast<std::size_t>(static_cast<unsigned>(y)) * width_ + static_cast<unsigned>(x)] = c;
  }
  // The byte of a pixel inside the viewport, for writes by offsets from it (a shape's sprite).
  uint8_t* byteAt(int x, int y) const {
    return pixels_ + static_cast<std::size_t>(static_cast<unsigned>(y)) * width_ + static_cast<unsigned>(x);
  }
  int width() const { return width_; }
  bool inside(int x1, int y1, int x2, int y2) const { return vp_.contains(x1, y1) && vp_.contains(x2, y2); }
  // Whether any cell row that pixel rows y1..y2 (inside the viewport) touch may hold text.
  bool textBetween(int y1, int y2) const {
    if (textRows_ == 0) return false;
    const unsigned first = cellRow(y1), last = cellRow(y2);
    if (last >= 31) return true;
    const uint32_t rows = ((2u << last) - 1) & ~((1u << first) - 1);
    return (rows & textRows_) != 0;
  }
  // Whether no cell that the box x1..x2, y1..y2 (inside the viewport) touches holds shadow text,
  // so that its pixels have nothing to forget. Looked at cell by cell only for a box of a few
  // cells, such as a bubble's: a larger one on rows with text counts as holding some.
  bool noTextIn(int x1, int y1, int x2, int y2) const {
    if (!textBetween(y1, y2)) return true;
    const unsigned firstRow = cellRow(y1), lastRow = cellRow(y2);
    const unsigned firstCol = static_cast<unsigned>(x1) / 8, lastCol = static_cast<unsigned>(x2) / 8;
    if ((lastRow - firstRow + 1) * (lastCol - firstCol + 1) > 16) return false;
    for (unsigned r = firstRow; r <= lastRow; ++r) {
      const uint8_t* cells = shadow_ + static_cast<std::size_t>(r) * cols_;
      for (unsigned col = firstCol; col <= lastCol; ++col)
        if (cells[col] != 0) return false;
    }
    return true;
  }

 private:
  unsigned cellRow(int y) const {
    const auto uy = static_cast<unsigned>(y);
    return rowsOf16_ ? uy / 16 : uy / 14;
  }

  uint8_t* pixels_;
  uint8_t* shadow_;
  int width_, cols_;
  bool rowsOf16_;
  uint32_t textRows_;
  Rect vp_;
};

// The pixels x1..x2 of row y, clipped to the viewport; returns pixels written.
inline int span(Video& v, int x1, int x2, int y, uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < v.viewport.y1 || y > v.viewport.y2) return 0;
  x1 = std::max(x1, v.viewport.x1);
  x2 = std::min(x2, v.viewport.x2);
  if (x1 > x2) return 0;
  uint8_t* row = v.drawPixels() + static_cast<std::size_t>(y) * v.width;
  std::fill(row + x1, row + x2 + 1, c);
  markRowsWritten(v, y, y);  // a fill's extent is known only as it goes
  uint8_t* shadowRow = v.shadow[v.drawPage].data() + static_cast<std::size_t>(y / v.cellHeight) * v.cols;
  std::fill(shadowRow + x1 / 8, shadowRow + x2 / 8 + 1, uint8_t{0});
  return x2 - x1 + 1;
}

}  // namespace kliv::draw::detail
