/*
 * Turns a Video into a finished Frame without changing it. presentFrame first packs all seventeen
 * registers into 32-bit colours, then fills the whole frame with the border colour. The picture is
 * written over that fill, inset by the border: drawCells draws glyphs in text mode, while graphics
 * modes look up each pixel of the shown page.
 */
#include "frame/pc/present.h"

#include <algorithm>
#include <array>

#include "frame/pc/glyphs.h"

namespace kliv {

namespace {

constexpr int kTextCellWidth = 8, kTextCellHeight = 16;

uint32_t packed(const Rgb6& c) {
  return 0xFF000000u | static_cast<uint32_t>(expandIntensity(c.r)) << 16 |
         static_cast<uint32_t>(expandIntensity(c.g)) << 8 | expandIntensity(c.b);
}

// The text cells: with the default attribute controller, attribute colour c shows register c.
void drawCells(const Video& v, const std::array<uint32_t, 17>& colours, bool blinkOn, Frame& f, int border) {
  for (int row = 0; row < v.rows; ++row) {
    for (int col = 0; col < v.cols; ++col) {
      const TextCell cell = v.cells[static_cast<std::size_t>(row) * v.cols + col];
      // Only three bits select the background, because bit 7 of the attribute is the blink flag:
      // 0x9E gives foreground 14 on background 1, blinking.
      const uint32_t fg = colours[cell.attr & 15], bg = colours[(cell.attr >> 4) & 7];
      const bool hidden = (cell.attr & 0x80) && !blinkOn;
      const uint8_t* glyph = kGlyphs8x16[cell.ch];
      for (int y = 0; y < kTextCellHeight; ++y) {
        uint32_t* out = f.rgba.data() + static_cast<std::size_t>(border + row * kTextCellHeight + y) * f.width +
                        border + col * kTextCellWidth;
        const uint8_t bits = hidden ? 0 : glyph[y];
        for (int x = 0; x < kTextCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

}  // namespace

// Scales 0..63 to 0..255, with the added 31 rounding to nearest: 42 gives 10741 / 63 = 170, and 63
// gives exactly 255. Higher bits of the input are masked off.
uint8_t expandIntensity(uint8_t sixBit) { return static_cast<uint8_t>(((sixBit & 63) * 255 + 31) / 63); }

Frame presentFrame(const Video& v, bool blinkOn, int border) {
  border = std::max(border, 0);
  std::array<uint32_t, 17> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = packed(v.dac[i]);

  const bool text = !v.graphics();
  const int innerW = text ? v.cols * kTextCellWidth : v.width;
  const int innerH = text ? v.rows * kTextCellHeight : v.height;
  Frame f;
  f.width = innerW + 2 * border;
  f.height = innerH + 2 * border;
  f.rgba.assign(static_cast<std::size_t>(f.width) * f.height, colours[kBorderRegister]);

  if (text) {
    // Before cells has been filled to the grid size, the frame stays entirely in the border colour
    // instead of reading past the vector.
    if (v.cells.size() >= static_cast<std::size_t>(v.cols) * v.rows) drawCells(v, colours, blinkOn, f, border);
    return f;
  }
  const uint8_t* px = v.shownPixels();
  for (int y = 0; y < innerH; ++y) {
    const uint8_t* in = px + static_cast<std::size_t>(y) * v.width;
    uint32_t* out = f.rgba.data() + static_cast<std::size_t>(border + y) * f.width + border;
    for (int x = 0; x < innerW; ++x) out[x] = colours[in[x] & 15];
  }
  return f;
}

}  // namespace kliv
