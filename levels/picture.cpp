#include "levels/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/datafiles/fields_reader.h"

namespace kliv {

namespace {

constexpr int kSlot = 1;
constexpr std::size_t kHeaderBytes = 7;
constexpr uint8_t kSignature = 0xFD;

// Low byte first: 0x80, 0x02 gives 640. There is no bounds check, so the caller must make sure
// that at + 1 lies inside the span.
unsigned word(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<unsigned>(bytes[at]) | static_cast<unsigned>(bytes[at + 1]) << 8;
}

void putWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

std::optional<std::size_t> pictureBufferElements(float w, float h) {
  // Written as a negated "inside" test so that a NaN, for which every comparison is false, is
  // refused as well.
  if (!(w >= 0 && w <= kMaxPictureW && h >= 0 && h <= kMaxPictureH)) return std::nullopt;
  // As w is the width less one, the floor term is the number of bytes per plane slice. For w = 9,
  // h = 4 it is 2, giving 4 + 4 * 5 * 2 = 44 elements.
  const float elements = 4.0f + 4.0f * (h + 1.0f) * std::floor((w + 8.0f) / 8.0f);
  return static_cast<std::size_t>(elements);
}

std::optional<Block> decodePictureImage(std::span<const uint8_t> bs9, float w, float h, std::string& error) {
  const std::optional<std::size_t> elements = pictureBufferElements(w, h);
  if (!elements) {
    error = "size " + number(w) + ", " + number(h) + " is beyond the 640 x 480 screen";
    return std::nullopt;
  }
  if (bs9.size() < kHeaderBytes) {
    error = "shorter than its " + std::to_string(kHeaderBytes) + "-byte header";
    return std::nullopt;
  }
  const std::size_t length = word(bs9, 5);
  // The header check above keeps this unsigned subtraction from wrapping around.
  if (bs9.size() - kHeaderBytes < length) {
    error = "shorter than its length word: " + std::to_string(length) + " bytes announced, " +
            std::to_string(bs9.size() - kHeaderBytes) + " present";
    return std::nullopt;
  }
  // The buffer is twice the size a block needs; a length word asking for more than it holds
  // gets only what fits.
  std::vector<uint8_t> buffer(*elements * 2, 0);
  // Bytes the file does not supply stay 0, so missing pixel data decodes as colour 0. A length too
  // short for the width and height words leaves a zero there, which the size check refuses.
  std::copy_n(bs9.begin() + kHeaderBytes, std::min(length, buffer.size()), buffer.begin());

  const std::span<const uint8_t> block(buffer);
  const int width = static_cast<int>(word(block, 0)), height = static_cast<int>(word(block, 2));
  // Compared as floats so that a fractional size is refused too: w = 9.5 asks for 10.5, which no
  // whole width equals.
  if (static_cast<float>(width) != w + 1 || static_cast<float>(height) != h + 1) {
    error = "block of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, but the size file gives " +
            number(w + 1) + " x " + number(h + 1);
    return std::nullopt;
  }
  const std::size_t sliceBytes = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t rowBytes = 4 * sliceBytes;
  if (4 + rowBytes * static_cast<std::size_t>(height) > block.size()) {
    error = "block larger than its image buffer";  // cannot happen for a consistent size
    return std::nullopt;
  }
  Block out;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = block.data() + 4 + rowBytes * static_cast<std::size_t>(y);
    uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t* slice = row + sliceBytes * plane;
      for (int x = 0; x < width; ++x) {
        // Each plane adds one bit of the colour. Pixel 10 is mask 0x20 in byte 1 of a slice; set
        // in planes 0 and 2 only, it becomes colour 5.
        if (slice[x / 8] & (0x80 >> (x % 8))) dst[x] = static_cast<uint8_t>(dst[x] | 1 << plane);
      }
    }
  }
  return out;
}

std::vector<uint8_t> encodePictureImage(const Block& block) {
  const std::size_t sliceBytes = (static_cast<std::size_t>(block.width) + 7) / 8;
  // Counts the width and height words but not the 7-byte header: a 10 x 5 block gives 4 + 4 * 2 *
  // 5 = 44.
  const std::size_t length = 4 + 4 * sliceBytes * static_cast<std::size_t>(block.height);
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + length);
  out.push_back(kSignature);
  putWord(out, 0);  // segment
  putWord(out, 0);  // offset
  putWord(out, static_cast<unsigned>(length));
  putWord(out, static_cast<unsigned>(block.width));
  putWord(out, static_cast<unsigned>(block.height));
  for (int y = 0; y < block.height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      // Starts at zero for each plane, so the padding bits after the last pixel stay clear.
      std::vector<uint8_t> slice(sliceBytes, 0);
      for (int x = 0; x < block.width; ++x) {
        const uint8_t c = block.pixels[static_cast<std::size_t>(y) * block.width + x] & 15;
        if (c & 1 << plane) slice[x / 8] = static_cast<uint8_t>(slice[x / 8] | 0x80 >> (x % 8));
      }
      out.insert(out.end(), slice.begin(), slice.end());
    }
  }
  return out;
}

std::string encodePictureSize(int width, int height) {
  return std::to_string(width - 1) + "\r\n" + std::to_string(height - 1) + "\r\n";
}

void drawPicture(Pc& pc, float x, float y, std::string_view name) {
  if (name.empty()) return;
  const std::string sizeFile = std::string(name) + ".FS9";
  const std::string imageFile = std::string(name) + ".BS9";

  openFile(pc, kSlot, sizeFile);
  const float w = readPlainNumberField(pc, kSlot, "the picture size");
  const float h = readPlainNumberField(pc, kSlot, "the picture size");
  pc.files.close(kSlot);
  // A size that no screen holds can never fit: the picture is not drawn, one beep, and the
  // caller goes on, as for a picture placed off the screen. Its image file is still opened (a
  // missing one stops the program) but not decoded, and no buffer is made for it.
  if (w > kMaxPictureW || h > kMaxPictureH) {
    openFile(pc, kSlot, imageFile);
    pc.files.close(kSlot);
    pc.beep();
    return;
  }
  // A negative or unreadable size is a damaged file: our choice (docs/departures.md).
  if (!pictureBufferElements(w, h))
    fail(sizeFile + ": size " + number(w) + ", " + number(h) + " is not a picture's size");

  openFile(pc, kSlot, imageFile);
  const std::vector<uint8_t> bytes = std::move(pc.files.at(kSlot).data);
  pc.files.close(kSlot);
  // The same picture is drawn at every step of a sequence: its last decoding is kept on this
  // thread and used again for the same bytes and size.
  struct Decoded {
    std::vector<uint8_t> bytes;
    float w = 0, h = 0;
    std::optional<Block> block;
  };
  thread_local Decoded last;
  if (!last.block || last.w != w || last.h != h || last.bytes != bytes) {
    std::string error;
    std::optional<Block> block = decodePictureImage(bytes, w, h, error);
    if (!block) fail(imageFile + ": " + error);
    last = {bytes, w, h, std::move(block)};
  }
  const std::optional<Block>& block = last.block;

  if (pc.point(x + w, y + h) == -1) {
    pc.beep();
    return;
  }
  pc.putBlock(x, y, *block, draw::PutAction::Replace);
}

}  // namespace kliv
