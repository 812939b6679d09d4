// Indexed PNG files for the tools: the palette index of a pixel is its colour index, so a picture
// or a rendered screen goes through a PNG file without losing which colour each pixel has.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/pc/video.h"

namespace kliv::tools {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major palette indices
};

// Reads an 8-bit-or-less palette PNG. Any other kind of PNG is refused: error says why.
std::optional<IndexedImage> readIndexedPng(const std::filesystem::path& file, std::string& error);

// Writes the image as a palette PNG with the sixteen colours of dac (6-bit, widened to 8-bit).
bool writeIndexedPng(const std::filesystem::path& file, const IndexedImage& image, const Dac& dac,
                     std::string& error);

// 6-bit colour register value to the 8-bit value of a PNG palette (63 becomes 255).
inline uint8_t widen6(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace kliv::tools
