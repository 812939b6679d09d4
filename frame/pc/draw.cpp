// Modes, pages, viewport and single pixels. Lines, ellipses, fills and blocks are in
// draw_line.cpp, draw_circle.cpp, draw_paint.cpp and draw_block.cpp.
#include <algorithm>

#include "frame/pc/draw.h"
#include "frame/pc/draw_pixels.h"

namespace kliv::draw {

using detail::coord;

namespace {

struct ModeLayout {
  int width, height, rows, cellHeight, pages;
};

ModeLayout layoutOf(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::High640x480: return {640, 480, 30, 16, 1};
    case DisplayMode::Paged640x350: return {640, 350, 25, 14, 2};
    case DisplayMode::Text80x25: break;
  }
  return {0, 0, 25, 16, 0};  // the text mode shows its cells in 8 x 16 glyphs
}

// The graphics cursor rests in the middle of the screen after a mode switch or a clear, as on
// the adapters of the time.
void centreLastPoint(Video& v) {
  v.lastX = static_cast<float>(v.width / 2);
  v.lastY = static_cast<float>(v.height / 2);
}

}  // namespace

void setMode(Video& v, DisplayMode mode) {
  const ModeLayout l = layoutOf(mode);
  v.mode = mode;
  v.width = l.width;
  v.height = l.height;
  v.cols = 80;
  v.rows = l.rows;
  v.cellHeight = l.cellHeight;
  const std::size_t cells = static_cast<std::size_t>(v.cols) * v.rows;
  v.pages.assign(l.pages, std::vector<uint8_t>(static_cast<std::size_t>(l.width) * l.height, 0));
  v.shadow.assign(std::max(l.pages, 1), std::vector<uint8_t>(cells, 0));
  v.textRows.assign(v.shadow.size(), v.graphics() ? 0u : ~0u);
  static_assert(sizeof(v.writtenRows[0]) * 8 >= 480, "a row mark for every pixel row");
  v.writtenRows.assign(v.pages.size(), {});
  markAllRowsWritten(v);
  v.cells.assign(v.graphics() ? 0 : cells, TextCell{});
  v.drawPage = v.shownPage = 0;
  v.dac = defaultDac();
  v.foreground = v.graphics() ? 15 : 7;
  v.background = 0;
  v.textTop = 1;
  v.textBottom = v.rows;
  v.viewport = v.screenRect();
  clearScreen(v);
}

void clearScreen(Video& v) {
  if (v.shadow.empty()) return;  // no mode set yet
  if (v.graphics()) {
    std::fill(v.pages[v.drawPage].begin(), v.pages[v.drawPage].end(), uint8_t{0});
    std::fill(v.shadow[v.drawPage].begin(), v.shadow[v.drawPage].end(), uint8_t{0});
    v.textRows[v.drawPage] = 0;
  } else {
    std::fill(v.cells.begin(), v.cells.end(), TextCell{' ', 0x07});
    std::fill(v.shadow[0].begin(), v.shadow[0].end(), uint8_t{' '});
  }
  v.cursorRow = v.cursorCol = 1;
  centreLastPoint(v);
}

int setGraphicsViewport(Video& v, float x1, float y1, float x2, float y2, std::optional<float> fill) {
  if (!v.graphics()) return 0;
  // Nothing exists outside the screen, so a rectangle reaching beyond it is cut at its edges.
  auto cx = [&](float x) { return std::clamp(coord(x), 0, v.width - 1); };
  auto cy = [&](float y) { return std::clamp(coord(y), 0, v.height - 1); };
  int ax = cx(x1), bx = cx(x2), ay = cy(y1), by = cy(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  v.viewport = {ax, ay, bx, by};
  if (!fill) return 0;
  const uint8_t c = detail::colour(*fill);
  int written = 0;
  for (int y = ay; y <= by; ++y) written += detail::span(v, ax, bx, y, c);
  return written;
}

void resetGraphicsViewport(Video& v) { v.viewport = v.screenRect(); }

void setPages(Video& v, int drawingPage, int shownPage) {
  const int count = static_cast<int>(v.pages.size());
  if (drawingPage < 0 || drawingPage >= count || shownPage < 0 || shownPage >= count) return;
  v.drawPage = drawingPage;
  v.shownPage = shownPage;
}

int pset(Video& v, float x, float y, float colour) {
  v.lastX = x;
  v.lastY = y;
  if (!v.graphics()) return 0;
  return detail::plot(v, coord(x), coord(y), detail::colour(colour));
}

}  // namespace kliv::draw
