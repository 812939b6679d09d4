// The text grid: cursor, colours, text viewport, printing with wrap and scrolling, and the
// shadow text that remembers which character each cell shows. Texts are code page 437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/pc/video.h"

namespace kliv::text {

void setTextViewport(Video& v, int top, int bottom);
void clearTextViewport(Video& v);
void setCursor(Video& v, int row, int col);
// Text mode: foreground 0..15 (16..31 blinking) and background 0..7 (nullopt keeps it).
// Graphics modes: foreground only, the background is always 0.
void setTextColour(Video& v, int foreground, int background = -1);

// Writes at the cursor and advances it; wraps after column 80 and scrolls the text viewport when
// the cursor would leave its last row. In graphics modes each cell is drawn opaque.
// After a text that ends in the last column the cursor rests at column 81: the wrap waits for the
// next character, so a line break then advances one row only.
// Returns the number of cells written.
int printText(Video& v, std::string_view cp437, bool lineBreak);

// The value rounded to an integer, right-aligned in a field as wide as the picture of "#".
std::string formatNumber(float value, std::string_view picture);

// The shadow text of the shown page, row by row (1-based row), blanks where nothing is known.
std::string shadowRow(const Video& v, int row);
// True if the cp437 text appears anywhere in one row of the shown page's shadow text.
bool shadowContains(const Video& v, std::string_view cp437);
// A copy of what shadowContains reads, to tell whether the shown text changed since.
struct ShadowText {
  std::size_t page = 0;
  int rows = 0, cols = 0;
  std::vector<uint8_t> cells;
};
ShadowText shownShadowText(const Video& v);
bool sameShadowText(const Video& v, const ShadowText& t);

}  // namespace kliv::text
