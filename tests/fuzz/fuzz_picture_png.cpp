// The picture source reader of kliv-pic: any file is read as an indexed PNG a picture can hold
// or refused with an error naming the file. An accepted image, written as picture files and read
// back as the game reads them, keeps its size and every pixel.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tools/picture_files.h"
#include "tools/source_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace kliv::tools;
  namespace fuzz = kliv::fuzz;
  static const std::filesystem::path png = fuzz::scratchDir() / "source.png";
  static const std::filesystem::path picture = fuzz::scratchDir() / "PICTURE";
  fuzz::writeFile(png, fuzz::chars(data, size));
  IndexedImage image;
  try {
    image = readPicturePng(png);
  } catch (const SourceError& e) {
    fuzz::require(std::string(e.what()).rfind(png.string() + ": ", 0) == 0, "the error names the file");
    return 0;
  }
  fuzz::require(image.width >= 1 && image.width <= 640 && image.height >= 1 && image.height <= 480,
                "a picture fits the screen");
  fuzz::require(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height, "every pixel present");
  writePictureFiles(image, picture);
  const IndexedImage back = readPictureFiles(picture);
  fuzz::require(back.width == image.width && back.height == image.height && back.pixels == image.pixels,
                "the picture files hold the same image");
  return 0;
}
