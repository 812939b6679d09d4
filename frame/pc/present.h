// The one conversion from screen memory to colours that both backends show and save: the shown
// page (or the text cells drawn with 8 x 16 glyphs), the colour registers applied, and a border
// in register 16 around the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/pc/video.h"

namespace kliv {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;  // row-major 0xAARRGGBB, alpha 255
};

// 8-bit value of a 6-bit register intensity.
uint8_t expandIntensity(uint8_t sixBit);

// The screen as seen: blinkOn is the phase of blinking text (the glyph is hidden while false);
// border is the width of the frame drawn in register 16 on each side, in pixels.
Frame presentFrame(const Video& v, bool blinkOn, int border);

}  // namespace kliv
