/*
 * Prints text into the screen memory, as character cells in the text mode and as glyph pixels in
 * the graphics modes, and records each character in a shadow grid. printText sends each byte
 * through putChar at the cursor, and newLine moves down or scrolls the viewport. Printing goes to
 * the drawing page but the shadow readers look at the shown page, so text on a hidden page is not
 * found until that page is shown.
 */
#include "frame/pc/text.h"

#include <algorithm>
#include <cstring>

#include "frame/pc/glyphs.h"
#include "frame/pc/numbers.h"

namespace kliv::text {

namespace {

// Takes 1-based positions: with 80 columns, row 2 column 1 is index 80. Row last + 1 at column 1
// serves as the exclusive end of a range of rows.
std::size_t cellIndex(const Video& v, int row, int col) {
  return static_cast<std::size_t>(row - 1) * v.cols + (col - 1);
}

// Foregrounds from 16 up set the blink bit: foreground 20 on background 1 gives 0x80 | 0x10 | 4 =
// 0x94.
uint8_t attribute(const Video& v) {
  const int blink = v.foreground >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | (v.background & 7) << 4 | (v.foreground & 15));
}

// A blank cell in the current background, as the screen is blanked when it scrolls.
TextCell blankCell(const Video& v) { return {' ', static_cast<uint8_t>((v.background & 7) << 4 | 7)}; }

const uint8_t* glyphOf(const Video& v, uint8_t ch) {
  return v.cellHeight == 14 ? kGlyphs8x14[ch] : kGlyphs8x16[ch];
}

// Leaves the cursor where it is and does no bounds check, so the column must already be within the
// grid; printText wraps before calling it.
void putChar(Video& v, uint8_t ch) {
  const std::size_t i = cellIndex(v, v.cursorRow, v.cursorCol);
  if (!v.graphics()) {
    v.cells[i] = {ch, attribute(v)};
    v.shadow[0][i] = ch;
    return;
  }
  // Opaque: the glyph in the foreground colour, the rest of the cell in colour 0.
  const uint8_t fg = static_cast<uint8_t>(v.foreground & 15);
  const uint8_t* glyph = glyphOf(v, ch);
  uint8_t* px = v.drawPixels();
  const int x0 = (v.cursorCol - 1) * 8, y0 = (v.cursorRow - 1) * v.cellHeight;
  for (int y = 0; y < v.cellHeight; ++y) {
    uint8_t* row = px + static_cast<std::size_t>(y0 + y) * v.width + x0;
    // The glyph's top bit is its leftmost pixel.
    for (int x = 0; x < 8; ++x) row[x] = (glyph[y] & (0x80 >> x)) ? fg : 0;
  }
  v.shadow[v.drawPage][i] = ch;
  markTextRow(v, v.cursorRow - 1);
}

// Blanks rows first..last (1-based) of the drawing page or the text cells.
void blankRows(Video& v, int first, int last) {
  if (first > last) return;
  const std::size_t from = cellIndex(v, first, 1), to = cellIndex(v, last + 1, 1);
  if (!v.graphics()) {
    std::fill(v.cells.begin() + from, v.cells.begin() + to, blankCell(v));
    std::fill(v.shadow[0].begin() + from, v.shadow[0].begin() + to, uint8_t{' '});
    return;
  }
  auto& page = v.pages[v.drawPage];
  const std::size_t rowBytes = static_cast<std::size_t>(v.width) * v.cellHeight;
  std::fill(page.begin() + (first - 1) * rowBytes, page.begin() + last * rowBytes, uint8_t{0});
  // Graphics pages get 0, meaning no known text, where the text mode stores the space its cells
  // hold. The bits in textRows may stay set, since they only say that a row may hold text.
  std::fill(v.shadow[v.drawPage].begin() + from, v.shadow[v.drawPage].begin() + to, uint8_t{0});
}

// Moves the rows of the text viewport up by one and blanks its last row.
void scrollViewport(Video& v) {
  const int top = v.textTop, bottom = v.textBottom;
  const std::size_t dst = cellIndex(v, top, 1), src = cellIndex(v, top + 1, 1), end = cellIndex(v, bottom + 1, 1);
  auto& shadow = v.shadow[v.graphics() ? v.drawPage : 0];
  // The copy runs forward to a lower address, so the overlap is harmless. In a viewport of one row
  // src equals end and nothing moves.
  std::copy(shadow.begin() + src, shadow.begin() + end, shadow.begin() + dst);
  // Text may have moved into a row whose bit was clear, so the whole viewport is marked.
  for (int row = top; row <= bottom; ++row) markTextRow(v, row - 1);
  if (!v.graphics()) {
    std::copy(v.cells.begin() + src, v.cells.begin() + end, v.cells.begin() + dst);
  } else {
    auto& page = v.pages[v.drawPage];
    const std::size_t rowBytes = static_cast<std::size_t>(v.width) * v.cellHeight;
    // With rows 1 to 25 of 14 pixels, pixel rows 14..349 move to 0..335, and blankRows then clears
    // 336..349.
    std::copy(page.begin() + top * rowBytes, page.begin() + bottom * rowBytes, page.begin() + (top - 1) * rowBytes);
  }
  blankRows(v, bottom, bottom);
}

void newLine(Video& v) {
  v.cursorCol = 1;
  // The cursor can stand below the viewport, as setCursor allows the whole grid: from row 25 with
  // textBottom 20, the viewport scrolls and the cursor jumps to row 20.
  if (v.cursorRow >= v.textBottom) {
    scrollViewport(v);
    v.cursorRow = v.textBottom;
  } else {
    ++v.cursorRow;
  }
}

}  // namespace

void setTextViewport(Video& v, int top, int bottom) {
  v.textTop = std::clamp(top, 1, v.rows);
  // The bottom is never above the top, so at least one row remains: 30 and 10 on a grid of 25 rows
  // both become 25.
  v.textBottom = std::clamp(bottom, v.textTop, v.rows);
  v.cursorRow = v.textTop;
  v.cursorCol = 1;
}

void clearTextViewport(Video& v) {
  if (v.shadow.empty()) return;  // no mode set yet
  blankRows(v, v.textTop, v.textBottom);
  v.cursorRow = v.textTop;
  v.cursorCol = 1;
}

void setCursor(Video& v, int row, int col) {
  v.cursorRow = std::clamp(row, 1, v.rows);
  v.cursorCol = std::clamp(col, 1, v.cols);
}

void setTextColour(Video& v, int foreground, int background) {
  // Stored unmasked, because attribute needs values from 16 up for blinking; putChar masks them
  // for pixels.
  v.foreground = foreground;
  if (!v.graphics() && background >= 0) v.background = background;
  if (v.graphics()) v.background = 0;
}

// Control bytes have no effect of their own: byte 10 is written as a character like the rest, and
// only lineBreak ends the row.
int printText(Video& v, std::string_view cp437, bool lineBreak) {
  if (v.shadow.empty()) return 0;  // no mode set yet
  int written = 0;
  for (const char c : cp437) {
    // The cursor may rest just past the last column: the wrap happens only when more follows, so
    // a text that fills its row and ends with a line break advances one row, not two.
    if (v.cursorCol > v.cols) newLine(v);
    putChar(v, static_cast<uint8_t>(c));
    ++v.cursorCol;
    ++written;
  }
  if (lineBreak) newLine(v);
  return written;
}

// Only the length of the picture counts: 7 in "###" gives two spaces and 7, while 1234 in "##" is
// printed whole, not cut.
std::string formatNumber(float value, std::string_view picture) {
  std::string digits = std::to_string(roundToInt(value));
  if (digits.size() < picture.size()) digits.insert(0, picture.size() - digits.size(), ' ');
  return digits;
}

std::string shadowRow(const Video& v, int row) {
  const std::size_t page = v.graphics() ? static_cast<std::size_t>(v.shownPage) : 0;
  if (row < 1 || row > v.rows || page >= v.shadow.size()) return {};
  std::string out(v.cols, ' ');
  const uint8_t* cells = v.shadow[page].data() + cellIndex(v, row, 1);
  for (int c = 0; c < v.cols; ++c)
    if (cells[c] != 0) out[c] = static_cast<char>(cells[c]);
  return out;
}

bool shadowContains(const Video& v, std::string_view cp437) {
  const std::size_t page = v.graphics() ? static_cast<std::size_t>(v.shownPage) : 0;
  if (page >= v.shadow.size()) return cp437.empty() && v.rows >= 1;  // every row reads as ""
  // shadowRow's rows, each read into the one buffer.
  std::string row(static_cast<std::size_t>(std::max(v.cols, 0)), ' ');
  // Rows are searched one at a time, so a text that wrapped onto the next row is not found.
  for (int r = 1; r <= v.rows; ++r) {
    const uint8_t* cells = v.shadow[page].data() + cellIndex(v, r, 1);
    for (int c = 0; c < v.cols; ++c) row[c] = cells[c] != 0 ? static_cast<char>(cells[c]) : ' ';
    if (row.find(cp437) != std::string::npos) return true;
  }
  return false;
}

// Cells are copied raw, so sameShadowText tells a 0 from a printed space although shadowRow shows
// both as blanks.
ShadowText shownShadowText(const Video& v) {
  const std::size_t page = v.graphics() ? static_cast<std::size_t>(v.shownPage) : 0;
  ShadowText t{page, v.rows, v.cols, {}};
  if (page < v.shadow.size() && v.rows > 0 && v.cols > 0) {
    const uint8_t* first = v.shadow[page].data();
    t.cells.assign(first, first + static_cast<std::size_t>(v.rows) * v.cols);
  }
  return t;
}

bool sameShadowText(const Video& v, const ShadowText& t) {
  const std::size_t page = v.graphics() ? static_cast<std::size_t>(v.shownPage) : 0;
  // The same characters on another page or in another grid size count as a change.
  if (page != t.page || v.rows != t.rows || v.cols != t.cols) return false;
  if (page >= v.shadow.size() || v.rows <= 0 || v.cols <= 0) return t.cells.empty();
  return t.cells.size() == static_cast<std::size_t>(v.rows) * v.cols &&
         std::equal(t.cells.begin(), t.cells.end(), v.shadow[page].begin());
}

}  // namespace kliv::text
