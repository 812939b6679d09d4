// Pictures between indexed PNG files and the programs' picture files (name.FS9 + name.BS9).
#pragma once

#include <filesystem>
#include <string>

#include "tools/png_indexed.h"

namespace kliv::tools {

// The picture files of the image at base + ".FS9" / ".BS9". The image must use the colour
// indices 0..15 only and fit the 640 x 480 screen; SourceError otherwise.
void writePictureFiles(const IndexedImage& image, const std::filesystem::path& base);
// The picture of base + ".FS9" / ".BS9", read and decoded as the picture operation reads it.
IndexedImage readPictureFiles(const std::filesystem::path& base);

// An indexed PNG checked for what a picture may hold (indices 0..15, at most 640 x 480).
IndexedImage readPicturePng(const std::filesystem::path& png);

}  // namespace kliv::tools
