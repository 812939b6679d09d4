/*
 * Reads and writes palette PNGs through libpng, with one byte per pixel in memory. Each public
 * function creates the libpng structs and owns the buffers, then calls a helper that holds the
 * setjmp and transfers the image; the structs are destroyed after the helper returns, whatever its
 * result. Error text travels through a std::string registered with libpng, so that string has to
 * outlive the struct. Writing builds the entire file in memory first, so a libpng failure leaves
 * the target file untouched.
 */
#include "tools/png_indexed.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "frame/pc/write_file.h"

namespace kliv::tools {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a callback that must not return: it keeps the message and
// longjmps back to the setjmp of the frame below that called libpng.
void onPngError(png_structp png, png_const_charp message) {
  // The pointer is the string given to the create call. The text is copied before the jump, since
  // message may point into a buffer of a frame that the jump abandons.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

enum class ReadResult { Ok, NotIndexed, Failed };

// The libpng calls of a read. Every C++ object they touch is owned by the caller, so a longjmp
// out of libpng skips no destructor and clobbers no local.
ReadResult readRows(png_structp png, png_infop info, std::FILE* f, IndexedImage* image, std::vector<png_bytep>* rows) {
  // setjmp gives 0 on the direct call; an error in the calls below comes back here with a nonzero
  // value.
  if (setjmp(png_jmpbuf(png))) return ReadResult::Failed;
  png_init_io(png, f);
  // The caller has already read the 8 signature bytes, so libpng must not expect them at the
  // current file position.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return ReadResult::NotIndexed;
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);  // one byte per index, whatever the stored depth
  // Puts the transformations requested above into effect, so they must be set before it; a 4-bit
  // image then delivers one byte per pixel, which the buffer below relies on.
  png_read_update_info(png, info);
  image->width = static_cast<int>(png_get_image_width(png, info));
  image->height = static_cast<int>(png_get_image_height(png, info));
  image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
  rows->resize(image->height);
  // The row pointers lead into pixels, which must not be resized until the read is done.
  for (int y = 0; y < image->height; ++y)
    (*rows)[y] = image->pixels.data() + static_cast<std::size_t>(y) * image->width;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return ReadResult::Ok;
}

// The encoded file is collected in memory and written whole by the one file writer.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
// Passed instead of null, for which libpng would use its own flush and treat the io pointer, here
// a std::string, as a FILE.
void flushNothing(png_structp) {}

bool writeRows(png_structp png, png_infop info, std::string* out, const IndexedImage* image, const png_color* palette,
               std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  rows->resize(image->height);
  for (int y = 0; y < image->height; ++y)
    (*rows)[y] = const_cast<png_bytep>(image->pixels.data() + static_cast<std::size_t>(y) * image->width);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<IndexedImage> readIndexedPng(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A missing file or a failed status query passes this test and is left to the fopen below.
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = file.string() + ": is not a regular file";  // a device or fifo is never read
    return std::nullopt;
  }
  FilePtr f(std::fopen(file.string().c_str(), "rb"));
  if (!f) {
    error = file.string() + ": cannot be opened";
    return std::nullopt;
  }
  unsigned char signature[8] = {};
  if (std::fread(signature, 1, 8, f.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = file.string() + ": not a PNG file";
    return std::nullopt;
  }
  std::string pngError;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // This also covers a failed read struct, since info is null in that case too.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return std::nullopt;
  }
  IndexedImage image;
  std::vector<png_bytep> rows;
  const ReadResult result = readRows(png, info, f.get(), &image, &rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (result == ReadResult::NotIndexed) {
    error = file.string() + ": not an indexed (palette) PNG; save it with a palette whose index is the colour 0..15";
    return std::nullopt;
  }
  if (result == ReadResult::Failed) {
    error = file.string() + ": " + pngError;
    return std::nullopt;
  }
  return image;
}

bool writeIndexedPng(const std::filesystem::path& file, const IndexedImage& image, const Dac& dac,
                     std::string& error) {
  std::string pngError;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  png_color palette[16];
  // widen6 repeats the top bits at the bottom: 32 becomes 128 | 2 = 130.
  for (int i = 0; i < 16; ++i) palette[i] = {widen6(dac[i].r), widen6(dac[i].g), widen6(dac[i].b)};
  std::vector<png_bytep> rows;
  std::string bytes;
  const bool ok = writeRows(png, info, &bytes, &image, palette, &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    error = file.string() + ": " + pngError;
    return false;
  }
  error = writeWholeFile(file, bytes);
  return error.empty();
}

}  // namespace kliv::tools
