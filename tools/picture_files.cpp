/*
 * Moves a picture between an indexed image in memory and its two files, one for the size and one
 * for the pixels. The PNG reader and the picture writer both go through checkFits, so an image
 * that breaks the limits is refused before any picture file is written. Reading has a fixed order:
 * the size file gives the width and height, and the image file can only be decoded with those.
 * Failures found here are thrown as SourceError.
 */
#include "tools/picture_files.h"

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/pc/write_file.h"
#include "frame/datafiles/fields_reader.h"
#include "levels/picture.h"
#include "tools/source_text.h"
#include "tools/tool_files.h"

namespace kliv::tools {
namespace fs = std::filesystem;

namespace {

// The image file's length word counts the block's bytes: 4 for its size words, then four plane
// slices of ceil(width / 8) bytes a row.
std::size_t blockBytes(int width, int height) {
  // Each plane's row is rounded up to whole bytes: width 9 takes 2 bytes a plane and 8 bytes a
  // row, so 9 x 10 gives 4 + 80 = 84.
  return 4 + 4 * ((static_cast<std::size_t>(width) + 7) / 8) * static_cast<std::size_t>(height);
}
constexpr std::size_t kLargestLengthWord = 0xFFFF;

void checkFits(const IndexedImage& image, const std::string& what) {
  // This has to run first: a negative size would wrap in blockBytes, and a zero width would divide
  // by zero in the pixel report.
  if (image.width < 1 || image.height < 1 || image.width > kMaxPictureW + 1 || image.height > kMaxPictureH + 1)
    throw SourceError(what + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " pixels; a picture is 1 x 1 to 640 x 480");
  if (blockBytes(image.width, image.height) > kLargestLengthWord) {
    // Whole rows that fit, rounded down: at width 640 a row takes 320 bytes, and 65531 / 320 gives
    // 204.
    const std::size_t rows = (kLargestLengthWord - 4) / (4 * ((static_cast<std::size_t>(image.width) + 7) / 8));
    throw SourceError(what + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " pixels do not fit the image file's 16-bit length word; at this width it holds " +
                      std::to_string(image.width) + " x " + std::to_string(rows) + " at most (640 x 204 at the full width)");
  }
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (image.pixels[i] > 15)
      throw SourceError(what + ": pixel (" + std::to_string(i % image.width) + ", " + std::to_string(i / image.width) +
                        ") has palette index " + std::to_string(image.pixels[i]) + "; only the colours 0..15 exist");
  }
}

}  // namespace

IndexedImage readPicturePng(const fs::path& png) {
  std::string error;
  std::optional<IndexedImage> image = readIndexedPng(png, error);
  if (!image) throw SourceError(error);
  checkFits(*image, png.string());
  return *image;
}

void writePictureFiles(const IndexedImage& image, const fs::path& base) {
  checkFits(image, base.string());
  Block block;
  block.width = image.width;
  block.height = image.height;
  block.pixels = image.pixels;
  const std::vector<uint8_t> bs9 = encodePictureImage(block);
  const std::string fs9 = encodePictureSize(image.width, image.height);
  // As a pair: a new size file beside an old image file would be a damaged picture.
  const FileBytes pair[] = {{base.string() + ".BS9", std::string_view(reinterpret_cast<const char*>(bs9.data()), bs9.size())},
                            {base.string() + ".FS9", fs9}};
  const std::string error = writeFilesTogether(pair);
  if (!error.empty()) throw SourceError(error);
}

IndexedImage readPictureFiles(const fs::path& base) {
  // The size file through the game's own field reader, from the picture's directory.
  Pc pc;
  // A bare name such as "pic" has an empty parent path, so the current directory becomes the root.
  pc.files.root = base.parent_path().empty() ? fs::path(".") : base.parent_path();
  const std::string sizeFile = base.filename().string() + ".FS9";
  float w = 0, h = 0;
  try {
    openFile(pc, 1, sizeFile);
    w = readPlainNumberField(pc, 1, "the picture size");
    h = readPlainNumberField(pc, 1, "the picture size");
  } catch (const RuntimeFailure& f) {
    // The cause names the file relative to the picture's directory.
    throw SourceError((base.parent_path() / "").string() + f.cause);
  }
  const std::string bytes = readWholeFile(base.string() + ".BS9");
  std::string error;
  // When the decoder refuses the block, the result is empty and error holds the reason; the throw
  // below puts the file name in front.
  std::optional<Block> block = decodePictureImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), w, h, error);
  if (!block) throw SourceError(base.string() + ".BS9: " + error);
  return IndexedImage{block->width, block->height, block->pixels};
}

}  // namespace kliv::tools
