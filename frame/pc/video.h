// Screen memory of the emulated PC: the three display modes, their pixel pages and text grids,
// the seventeen colour registers and the drawing state. Plain data; the drawing routines that
// work on it are in draw.h and text.h, and the Pc charges their cost to the virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kliv {

enum class DisplayMode : uint8_t {
  Text80x25,     // colour text mode: characters + attributes, no pixels
  High640x480,   // 16 colours, 80 x 30 text grid of 8 x 16 cells
  Paged640x350,  // 16 colours, two pages, 80 x 25 text grid of 8 x 14 cells
};

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

constexpr int kBorderRegister = 16;
using Dac = std::array<Rgb6, 17>;  // 16 colours and the border

// Default register contents after a mode switch or a palette reset.
Dac defaultDac();

// A text-mode cell: code page 437 character and attribute (bits 0..3 foreground,
// 4..6 background, 7 blink).
struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const TextCell&) const = default;
};

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive corners, x1 <= x2, y1 <= y2
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const Rect&) const = default;
};

// A saved block of pixels (getBlock / putBlock). It also keeps the shadow text of the grid cells
// it covers whole, so a block put back where cells line up shows the same text to a reader.
struct Block {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major colour indices
  int originX = 0, originY = 0;      // where it was taken
  int firstCol = 0, firstRow = 0;    // 0-based grid cell of the first whole cell
  int cellCols = 0, cellRows = 0;    // whole cells covered
  std::vector<uint8_t> cellText;     // their shadow characters, row-major
};

struct Video {
  DisplayMode mode = DisplayMode::Text80x25;
  int width = 0, height = 0;     // pixels; 0 in the text mode
  int cols = 80, rows = 25;      // text grid
  int cellHeight = 16;           // glyph height in pixels (graphics modes)

  // Pixel pages (one in 640 x 480, two in 640 x 350, none in text mode).
  std::vector<std::vector<uint8_t>> pages;
  int drawPage = 0, shownPage = 0;

  // Text mode screen.
  std::vector<TextCell> cells;

  // What a reader of the screen sees as text: per page, one character per grid cell, 0 where
  // nothing was printed or where drawing has covered it since. In the text mode it mirrors cells.
  std::vector<std::vector<uint8_t>> shadow;
  // Per page, bit r set where grid row r (0-based) may hold shadow text; a clear bit means the
  // row holds none, so drawing there has nothing to forget.
  std::vector<uint32_t> textRows;
  // Per page, bit y set where pixel row y may have changed since the bits were last cleared: a
  // copy of the game that flew on from another is made equal to it again by copying only those
  // rows (the solver tries many codes from one node). Kept by the drawing services, with a row to
  // spare, only while tracking is on: the game itself has no use for them and does not pay for
  // them. Cleared only by whoever copies.
  bool tracksWrittenRows = false;
  std::vector<std::array<uint64_t, 8>> writtenRows;

  Dac dac = defaultDac();

  // Graphics state.
  Rect viewport;            // clipping rectangle of all drawing
  float lastX = 0, lastY = 0;

  // Text state (1-based rows and columns).
  int cursorRow = 1, cursorCol = 1;
  int foreground = 7, background = 0;
  int textTop = 1, textBottom = 25;

  Rect screenRect() const { return {0, 0, width - 1, height - 1}; }
  uint8_t* drawPixels() { return pages[drawPage].data(); }
  const uint8_t* drawPixels() const { return pages[drawPage].data(); }
  const uint8_t* shownPixels() const { return pages[shownPage].data(); }
  bool graphics() const { return mode != DisplayMode::Text80x25; }
};

// Pixel rows first..last (clamped to the screen) of the drawing page may have changed.
inline void markRowsWritten(Video& v, int first, int last) {
  if (!v.tracksWrittenRows || static_cast<std::size_t>(v.drawPage) >= v.writtenRows.size()) return;
  first = first < 0 ? 0 : first;
  last = last >= v.height ? v.height - 1 : last;
  std::array<uint64_t, 8>& bits = v.writtenRows[v.drawPage];
  while (first <= last) {
    const int word = first >> 6, end = last < (word << 6) + 63 ? last : (word << 6) + 63;
    const int n = end - first + 1;
    bits[static_cast<std::size_t>(word)] |= (n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1)) << (first & 63);
    first = end + 1;
  }
}

// Every row of every page may have changed (a new mode, a cleared screen, text).
inline void markAllRowsWritten(Video& v) {
  for (std::array<uint64_t, 8>& bits : v.writtenRows) bits.fill(~uint64_t{0});
}

// A row of the drawing page may now hold shadow text.
inline void markTextRow(Video& v, int row) {
  if (row >= 0 && row < 32 && static_cast<std::size_t>(v.drawPage) < v.textRows.size())
    v.textRows[v.drawPage] |= 1u << row;
}

}  // namespace kliv
