/*
 * Checks a path's type and size before opening it, then reads it in 64 KiB chunks, with every
 * failure returning an error text and no bytes.
 */
#include "frame/pc/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace kliv {

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
  namespace fs = std::filesystem;
  FileRead r;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) {
    r.error = "a loop of symbolic links";
    return r;
  }
  // Any other status failure, a denied folder for instance, is also reported as not found.
  if (ec || !fs::exists(status)) {
    r.error = "not found";
    return r;
  }
  if (!fs::is_regular_file(status)) {
    r.error = "is not a regular file";
    return r;
  }
  // A failed size query is not an error here: the loop below enforces the limit on the bytes
  // themselves.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > largest) {
    r.error = "file too large (" + std::to_string(size) + " bytes)";
    return r;
  }
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) {
    r.error = std::string("cannot be read: ") + std::strerror(errno);
    return r;
  }
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    r.bytes.insert(r.bytes.end(), buffer, buffer + n);
    // Tested after the append, so bytes may briefly exceed largest by up to one chunk; a file of
    // exactly largest bytes passes.
    if (r.bytes.size() > largest) {
      r.bytes.clear();
      r.error = "file too large (more than " + std::to_string(largest) + " bytes)";
      return r;
    }
    // A short read means end of file or an error, which ferror tells apart below.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.get())) {
    r.bytes.clear();
    r.error = std::string("read error: ") + std::strerror(errno);
  }
  return r;
}

}  // namespace kliv
