// The screen of a loaded level as an image: its pixel indices, and the hash the render tests
// compare (FNV-1a, 64 bits, over the width, the height and every pixel index, row by row).
#pragma once

#include <cstdint>
#include <string>

#include "frame/pc/video.h"
#include "tools/png_indexed.h"

namespace kliv::tools {

IndexedImage shownScreen(const Video& video);
uint64_t fnv1a64(const IndexedImage& image);
std::string hex64(uint64_t v);

}  // namespace kliv::tools
