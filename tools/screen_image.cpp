/*
 * Copies the shown page of a video into an image of its own, and gives an image a hash and that
 * hash as fixed-width hex text.
 */
#include "tools/screen_image.h"

#include <cstdio>

namespace kliv::tools {

IndexedImage shownScreen(const Video& video) {
  IndexedImage image;
  image.width = video.width;
  image.height = video.height;
  const uint8_t* px = video.shownPixels();
  image.pixels.assign(px, px + static_cast<std::size_t>(video.width) * video.height);
  return image;
}

uint64_t fnv1a64(const IndexedImage& image) {
  uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&](uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ULL;
  };
  // Low byte first: a width of 320 adds 64, 1, 0, 0.
  for (int v : {image.width, image.height})
    for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(v >> shift));
  for (uint8_t p : image.pixels) add(p);
  return h;
}

std::string hex64(uint64_t v) {
  // Sixteen digits, padded with zeros, and the terminating null.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace kliv::tools
