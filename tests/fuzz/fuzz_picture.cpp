// The picture reader: two 16-bit words give the size file's numbers (signed, so both sides of
// the limits are reached), the rest is the image file. A decoded block has the size the size
// file gives and encodes back to an image that decodes to the same pixels.
#include <cstddef>
#include <cstdint>
#include <span>

#include "levels/picture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv;
  if (size < 4) return 0;
  const float w = static_cast<int16_t>(data[0] | data[1] << 8);
  const float h = static_cast<int16_t>(data[2] | data[3] << 8);
  const std::span<const uint8_t> bs9(data + 4, size - 4);
  std::string error;
  const std::optional<Block> b = decodePictureImage(bs9, w, h, error);
  if (!b) {
    fuzz::require(!error.empty(), "a refusal gives its reason");
    return 0;
  }
  fuzz::require(b->width == w + 1 && b->height == h + 1, "block as large as the size file says");
  fuzz::require(b->pixels.size() == static_cast<std::size_t>(b->width) * b->height, "every pixel present");
  for (uint8_t c : b->pixels) fuzz::require(c < 16, "colour indexes 0..15");
  const std::vector<uint8_t> again = encodePictureImage(*b);
  const std::optional<Block> back = decodePictureImage(again, w, h, error);
  fuzz::require(back && back->pixels == b->pixels, "an encoded block decodes to the same pixels");
  return 0;
}
