// Screenshots: a presented frame written as an RGB PNG file.
#pragma once

#include <string>

namespace kliv {

struct Frame;

// Writes the frame (0xAARRGGBB pixels, alpha dropped) to path. On failure returns false and
// sets error; a partly written file is removed.
bool writePng(const Frame& frame, const std::string& path, std::string& error);

}  // namespace kliv
