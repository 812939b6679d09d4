// Bitmap glyphs of the code page 437 characters for the 8 x 16 and 8 x 14 character cells, one
// byte per pixel row, bit 7 the leftmost pixel. The tables are generated at build time from the
// Terminus console fonts (see GLYPHS-LICENSE.txt beside this header), so no font file is needed
// at run time.
#pragma once

#include <cstdint>

namespace kliv {

extern const uint8_t kGlyphs8x16[256][16];
extern const uint8_t kGlyphs8x14[256][14];

}  // namespace kliv
