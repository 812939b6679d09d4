// Pictures: a size file name.FS9 (two plain decimal numbers, width - 1 and height - 1, in the
// field syntax) and an image file name.BS9 (a memory image: byte 0xFD, segment and offset words,
// length word, then a screen block of the 16-colour planar mode: width and height words and, row
// by row from the top, four plane slices of ceil(width / 8) bytes each, plane 0 first, leftmost
// pixel in the top bit). Shared by both programs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/pc/video.h"

namespace kliv {

class Pc;

// Draws the picture with its top-left corner at (x, y), replacing the pixels under it, through
// file slot 1; beeps once instead if its bottom-right pixel is off the screen or its size is
// larger than the screen (its image file is then opened but not read). "" draws nothing. Both
// files are read at every call. A missing or damaged file is a RuntimeFailure naming it.
void drawPicture(Pc& pc, float x, float y, std::string_view name);

// A size file is refused unless 0 <= w <= 639 and 0 <= h <= 479: a picture must fit the largest
// screen, and the image buffer sized from these numbers stays small.
constexpr float kMaxPictureW = 639, kMaxPictureH = 479;

// The image buffer of a picture with size-file numbers w and h: 16-bit elements, computed in
// single precision, 4 + 4 (h + 1) floor((w + 8) / 8). nullopt outside the limits above.
std::optional<std::size_t> pictureBufferElements(float w, float h);

// The pure part of the drawing: the image file's contents copied into the image buffer for w and
// h (at most what the buffer holds, as the length word may ask for more), then the block in the
// buffer decoded. nullopt with a reason (for the message after the file name) if the file is
// shorter than its 7-byte header or than its length word, if w or h are beyond the limits, or if
// the block's own width and height are not w + 1 and h + 1.
std::optional<Block> decodePictureImage(std::span<const uint8_t> bs9, float w, float h, std::string& error);

// Writers for the tools. The image file of a block (colour indexes taken modulo 16), and the size
// file of a picture of width x height pixels (it holds width - 1 and height - 1).
std::vector<uint8_t> encodePictureImage(const Block& block);
std::string encodePictureSize(int width, int height);

}  // namespace kliv
