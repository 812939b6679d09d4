/*
 * Turns a frame of packed 32-bit pixels into a PNG held in memory and, on request, into a file.
 * encodePng checks the frame, copies its colours into a tight RGB buffer and gives writeRows
 * pointers into it; writeRows drives libpng, whose output callback appends to a string. A libpng
 * error goes through the ErrorSink and a jump back into writeRows, which returns false. writePng
 * puts the path before an encoding error and leaves the disk to writeWholeFile.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "frame/pc/present.h"
#include "frame/pc/write_file.h"

namespace kliv {
namespace {

// libpng reports through a longjmp; the message is kept for the caller.
struct ErrorSink {
  char message[256] = "";
};

// Must not return to libpng: the jump lands at the setjmp in writeRows. The message is copied
// first, cut to 255 characters.
void onPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Everything libpng touches lives here, outside the setjmp frame, so nothing that needs a
// destructor is skipped by the jump.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void flushNothing(png_structp) {}

bool writeRows(std::string* out, int width, int height, std::vector<png_bytep>& rows, ErrorSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  if (!png) {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
    return false;
  }
  // setjmp gives 0 when it is armed and 1 when onPngError jumps back, so this block is the failure
  // path of the libpng calls below it. png and info are not changed in between, so both still hold
  // good values here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> encodePng(const Frame& frame, std::string& error) {
  // The signs are tested first, so the casts cannot turn a negative size into a huge one. The
  // exact pixel count matters because the row pointers below are computed from width and height
  // alone.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgba.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    error = "the frame is empty or malformed";
    return std::nullopt;
  }
  std::vector<png_byte> rgb(frame.rgba.size() * 3);
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
    const uint32_t p = frame.rgba[i];
    // The cast keeps the low byte of each shift: 0xFF102030 gives 0x10, 0x20, 0x30.
    rgb[3 * i] = static_cast<png_byte>(p >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(p >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(p);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  // The rows point into rgb, which must be neither resized nor freed before writeRows returns.
  for (int y = 0; y < frame.height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * frame.width * 3;
  std::string bytes;
  ErrorSink sink;
  if (!writeRows(&bytes, frame.width, frame.height, rows, sink)) {
    error = sink.message;
    return std::nullopt;
  }
  return bytes;
}

bool writePng(const Frame& frame, const std::string& path, std::string& error) {
  const std::optional<std::string> encoded = encodePng(frame, error);
  if (!encoded) {
    error = path + ": cannot be written: " + error;
    return false;
  }
  error = writeWholeFile(path, *encoded);
  return error.empty();
}

}  // namespace kliv
